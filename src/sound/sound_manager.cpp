/*
 * Keeps each kernel's sound state in the active SoundContext and gives scripts and menus a single
 * component, the Options switch and effect handles on top of it. Until MakeSoundComponent runs,
 * SoundComponent is null and the functions that use it do nothing. Handles point at loaders the
 * component owns, so freeing the component clears the handle map first.
 */
#include "sound/sound_manager.h"

#include <map>

#include "platform/ascii_case.h"
#include "sound/midi_signal.h"
#include "sound/sound_context.h"

namespace vorda {
namespace {

using Manager = SoundContext;

Manager& TheManager() { return SoundLayer(); }

// The sizes the main window gives its component.
constexpr int32_t kMainBufferSize = 44100;
constexpr int32_t kMainEffectDelay = 1000;

}  // namespace

SoundState& Sound() { return TheManager().state; }

TSondrel* SoundComponent() { return TheManager().component.get(); }

TSondrel& MakeSoundComponent() {
  // The old component's destructor stops its output before the new one is built.
  FreeSoundComponent();
  auto component = std::make_unique<TSondrel>();
  component->SetBufferSize(kMainBufferSize);
  component->SetDelay(kMainEffectDelay);
  TheManager().component = std::move(component);
  return *TheManager().component;
}

void FreeSoundComponent() {
  // Handles are dropped before their loaders go. Clearing the reported files lets a new component
  // report missing files again.
  TheManager().effects.clear();
  TheManager().component.reset();
  TheManager().reportedFiles.clear();
}

void TickSound() {
  if (TSondrel* component = SoundComponent()) component->Tick();
}

void StopMusicAndMidi() {
  if (TSondrel* component = SoundComponent()) component->StopMusic();
  if (Sound().musicMode == MusicMode::Midi) WriteMidiSignal(kMidiStop, "");
  Sound().musicMode = MusicMode::None;
}

void SetSoundEnabled(bool enabled) {
  Sound().enabled = enabled;
  if (!enabled) StopMusicAndMidi();
}

bool FirstReportOfSoundFile(const std::string& kernelPath) {
  // emplace inserts only a name that is not there yet, so a second ask for the same file, whatever
  // its letter case, returns false.
  return TheManager().reportedFiles.emplace(kernelPath, true).second;
}

int32_t HandleOfEffect(TWavLoader* sound) {
  if (!sound) return 0;
  Manager& manager = TheManager();
  // Handles are never reused, so one a script kept after freeing its sound
  // designates nothing rather than another sound.
  if (manager.lastHandle == INT32_MAX) return 0;
  // Pre-increment makes the first handle 1, which keeps 0 meaning "no effect".
  manager.effects[++manager.lastHandle] = sound;
  return manager.lastHandle;
}

TWavLoader* EffectOfHandle(int32_t handle) {
  auto found = TheManager().effects.find(handle);
  return found == TheManager().effects.end() ? nullptr : found->second;
}

void ForgetEffectHandle(int32_t handle) { TheManager().effects.erase(handle); }

}  // namespace vorda

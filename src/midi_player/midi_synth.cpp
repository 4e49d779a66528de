#include "midi_player/midi_synth.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "platform/muted_standard_error.h"

namespace vorda::midi_player {
namespace {

// FluidSynth reports through a log; the player says what matters itself, in
// one line, so the library's messages are dropped.
void DropFluidMessage(int, const char*, void*) {}

void QuietFluidLog() {
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, DropFluidMessage, nullptr);
}

}  // namespace

MidiSynth::MidiSynth() {
  QuietFluidLog();
  settings_ = new_fluid_settings();
  fluid_settings_setnum(settings_, "synth.sample-rate", kSampleRate);
  // The MIDI file player follows the rendered samples, so a song keeps its
  // tempo whether the device or Render pulls the sound.
  fluid_settings_setstr(settings_, "player.timing-source", "sample");
  synth_ = new_fluid_synth(settings_);
}

MidiSynth::~MidiSynth() {
  // The device stops pulling sound before the player and the synth go.
  if (driver_) delete_fluid_audio_driver(driver_);
  EndPlayer();
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
}

bool MidiSynth::LoadSoundFont(const std::string& path) {
  return synth_ && fluid_synth_sfload(synth_, path.c_str(), 1) != FLUID_FAILED;
}

bool MidiSynth::OpenAudioDevice() {
  if (!synth_ || driver_) return driver_ != nullptr;
  // PulseAudio first: desktops serve it (PipeWire too), and it shares the
  // device with other programs; then ALSA directly. JACK is left out: its
  // client may try to start a JACK server.
  for (const char* name : {"pulseaudio", "alsa"}) {
    fluid_settings_setstr(settings_, "audio.driver", name);
    platform::MutedStandardError muted;
    driver_ = new_fluid_audio_driver(settings_, synth_);
    if (driver_) return true;
  }
  return false;
}

void MidiSynth::EndPlayer() {
  if (!player_) return;
  delete_fluid_player(player_);
  player_ = nullptr;
}

bool MidiSynth::Play(const std::string& midiFileBytes, bool repeat) {
  Stop();
  if (!synth_) return false;
  player_ = new_fluid_player(synth_);
  if (!player_) return false;
  // The bytes are copied by FluidSynth.
  if (fluid_player_add_mem(player_, midiFileBytes.data(), midiFileBytes.size()) != FLUID_OK ||
      fluid_player_set_loop(player_, repeat ? -1 : 1) != FLUID_OK || fluid_player_play(player_) != FLUID_OK) {
    EndPlayer();
    return false;
  }
  return true;
}

void MidiSynth::Stop() {
  EndPlayer();
  // Ends every voice at once and clears reverb and chorus, and sets the
  // channels back to their start (programs, controllers) for the next song.
  if (synth_) fluid_synth_system_reset(synth_);
}

void MidiSynth::Render(int16_t* interleaved, int frames) {
  if (!synth_) {
    std::fill(interleaved, interleaved + static_cast<ptrdiff_t>(frames) * kChannels, int16_t{0});
    return;
  }
  fluid_synth_write_s16(synth_, frames, interleaved, 0, kChannels, interleaved, 1, kChannels);
}

}  // namespace vorda::midi_player

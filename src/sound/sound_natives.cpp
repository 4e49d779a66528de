#include "sound/sound_natives.h"

#include <filesystem>
#include <optional>
#include <string>

#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "resources/game_trace.h"
#include "resources/page_files.h"
#include "resources/paths.h"
#include "runtime/native_interface.h"
#include "sound/midi_signal.h"
#include "sound/sound_manager.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"
#include "tools/report/trace_list.h"

namespace vorda {
namespace {

// The file a script names, '/' or '\\' separating, a relative name taken
// from the page's folder; empty for an empty name.
std::string SoundFilePath(const std::string& name) { return Resolve(NamedPath(name), BaseDirectory()); }

// The file as it is on disk, when it exists.
std::optional<std::string> FindSoundFile(const std::string& kernelPath) {
  if (kernelPath.empty()) return std::nullopt;
  return platform::FindPathIgnoringCase(ToNativePath(kernelPath));
}

// A sound file a script asked for that is missing or cannot be read: said
// once per file in a run, with the name as the script wrote it, the page,
// and the game's line that asked. Nothing is raised toward the script.
void ReportSoundFile(const std::string& kind, const std::string& name, const std::string& problem) {
  std::string file = SoundFilePath(name);
  if (!FirstReportOfSoundFile(file.empty() ? name : file)) return;
  std::string text = kind + " \"" + name + "\"" + problem;
  const std::string& page = CurrentPagePath();
  if (!page.empty()) text += " (" + tools::Translate("page ") + FileNameOf(page) + ")";
  tools::TTraceList trace = GameTrace();
  tools::ReportError(text + ".", trace.Count() > 0 ? &trace : nullptr, false);
}

// The extension of a file name in lower case, with its dot ("" when none).
std::string LowerExtension(const std::string& name) {
  size_t dot = name.find_last_of('.');
  size_t separator = name.find_last_of("\\/");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return "";
  return platform::LowerAscii(name.substr(dot));
}

// ---- SoundEffect ----

// loadSE(file): a handle of the loaded effect, 0 when the file is missing or
// no WAV file.
void LoadEffect(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  std::string name = ToText(Arg(p, 1));
  std::string file = SoundFilePath(name);
  TSondrel* component = SoundComponent();
  int32_t handle = 0;
  if (!FindSoundFile(file)) {
    ReportSoundFile(tools::Translate("Sound effect"), name, tools::Translate(" is not found"));
  } else if (component) {
    handle = HandleOfEffect(component->LoadEffect(file));
    if (handle == 0) ReportSoundFile(tools::Translate("Sound effect"), name, tools::Translate(" is not a WAV file"));
  }
  SetInt(*p, handle);
}

// play(handle, loop = false, volume = 128)
void PlayEffect(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TWavLoader* sound = EffectOfHandle(AsInt(Arg(p, 1)));
  TSondrel* component = SoundComponent();
  if (!sound || !component || !Sound().enabled) return;
  bool loop = argc >= 2 && AsBool(Arg(p, 2));
  int32_t volume = argc >= 3 ? AsInt(Arg(p, 3)) : 128;
  component->PlayEffect(sound, volume, loop);
}

// freeSE(handle): also silences everything until the next play.
void FreeEffect(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  int32_t handle = AsInt(Arg(p, 1));
  TSondrel* component = SoundComponent();
  if (handle == 0 || !component) return;
  component->FreeEffect(EffectOfHandle(handle));
  ForgetEffectHandle(handle);
}

// ---- BGM ----

// play(file, repeat): compiled music through the synthesizer, MIDI files
// through the MIDI player.
void PlayMusic(TValue* p, int32_t argc, int32_t) {
  if (argc < 1 || !Sound().enabled) return;
  if (argc >= 2) Sound().midiRepeat = AsBool(Arg(p, 2));
  std::string name = ToText(Arg(p, 1));
  std::string file = SoundFilePath(name);
  std::optional<std::string> found = FindSoundFile(file);
  if (!found) {
    ReportSoundFile(tools::Translate("Music"), name, tools::Translate(" is not found"));
    return;
  }
  std::string extension = LowerExtension(file);
  if (extension == ".sdz") {
    TSondrel* component = SoundComponent();
    if (!component) return;
    uint8_t status = component->LoadMusic(file);
    if (status == kSoundOpenFailed || status == kSoundNotMusic)
      ReportSoundFile(tools::Translate("Music"), name, tools::Translate(" is not a music file"));
    component->PlayMusic();
    Sound().musicMode = MusicMode::Synthesized;
  } else if (extension == ".mid" || extension == ".midi") {
    Sound().musicMode = MusicMode::Midi;
    // The player runs in a folder of its own: it gets the whole path.
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(*found, error);
    WriteMidiSignal(Sound().midiRepeat ? kMidiPlayRepeatedly : kMidiPlayOnce, error ? *found : path.string());
  } else {
    ReportSoundFile(tools::Translate("Music"), name, tools::Translate(" is neither compiled music (.sdz) nor MIDI (.mid)"));
  }
}

// ---- MediaPlayer ----

void Start(TValue*, int32_t, int32_t) {
  if (TSondrel* component = SoundComponent()) component->StartOutput();
  Sound().musicMode = MusicMode::Synthesized;
}

void Stop(TValue*, int32_t, int32_t) { StopMusicAndMidi(); }

void SetEnable(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TSondrel* component = SoundComponent()) component->SetEnabled(AsBool(Arg(p, 1)));
}

void SetVolume(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TSondrel* component = SoundComponent()) component->SetMasterVolume(AsInt(Arg(p, 1)));
}

void SetDelay(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TSondrel* component = SoundComponent()) component->SetDelay(AsInt(Arg(p, 1)));
}

void Calibration(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  if (TSondrel* component = SoundComponent()) component->Calibrate(AsInt(Arg(p, 1)), AsInt(Arg(p, 2)));
}

// setBSize(n): how far ahead the synthesizer renders (not the buffer size).
void SetRenderAhead(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TSondrel* component = SoundComponent()) component->SetRenderAhead(AsInt(Arg(p, 1)));
}

// sound(channel, type, value, time): a control event for a tone channel.
void QueueSoundEvent(TValue* p, int32_t argc, int32_t) {
  if (argc < 4) return;
  if (TSondrel* component = SoundComponent())
    component->QueueEvent(AsInt(Arg(p, 1)), AsInt(Arg(p, 2)), AsInt(Arg(p, 4)), AsInt(Arg(p, 3)));
}

// getPlayPos(which = 0)
void PlayPosition(TValue* p, int32_t argc, int32_t) {
  int32_t which = argc >= 1 ? AsInt(Arg(p, 1)) : 0;
  TSondrel* component = SoundComponent();
  SetInt(*p, component ? component->Position(which) : 0);
}

constexpr NativeEntry kSoundEffect[] = {
    {"_n_loadSE", LoadEffect},
    {"_n_play", PlayEffect},
    {"_n_freeSE", FreeEffect},
};
constexpr NativeEntry kBgm[] = {{"_n_play", PlayMusic}};
constexpr NativeEntry kMediaPlayer[] = {
    {"_n_start", Start},           {"_n_stop", Stop},
    {"_n_setEnable", SetEnable},   {"_n_setVolume", SetVolume},
    {"_n_setDelay", SetDelay},     {"_n_calibration", Calibration},
    {"_n_setBSize", SetRenderAhead}, {"_n_sound", QueueSoundEvent},
    {"_n_getPlayPos", PlayPosition},
};
constexpr NativeGroup kSoundEffectGroup{"SoundEffect", kSoundEffect};
constexpr NativeGroup kBgmGroup{"BGM", kBgm};
constexpr NativeGroup kMediaPlayerGroup{"MediaPlayer", kMediaPlayer};

}  // namespace

const NativeGroup& SoundEffectNatives() { return kSoundEffectGroup; }
const NativeGroup& BgmNatives() { return kBgmGroup; }
const NativeGroup& MediaPlayerNatives() { return kMediaPlayerGroup; }

}  // namespace vorda

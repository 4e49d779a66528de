#include "midi_player/player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "midi_player/midi_synth.h"
#include "midi_player/parent_watch.h"
#include "midi_player/signal_command.h"
#include "midi_player/signal_watch.h"
#include "midi_player/sound_font_search.h"
#include "midi_player/wav_file_writer.h"
#include "platform/file_system.h"

namespace vorda::midi_player {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kLoopPause = std::chrono::milliseconds(10);
constexpr auto kSignalPollInterval = std::chrono::milliseconds(100);
constexpr auto kParentCheckInterval = std::chrono::seconds(1);
constexpr int kRenderBlockFrames = 4096;
// Standard MIDI files are small; this only keeps a huge or endless file out.
constexpr uint64_t kMaxMidiFileBytes = uint64_t(16) << 20;

// A file name as it can be shown on a terminal: control bytes (which could
// steer the terminal) become '?'; other bytes stay as they are.
std::string Printable(const std::string& name) {
  std::string shown = name;
  for (char& c : shown) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = '?';
  }
  return shown;
}

void Say(const std::string& line) { std::fprintf(stderr, "vorda-midi: %s\n", line.c_str()); }

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Loads the sound font; false (after saying why) when there is none.
bool LoadSoundFont(MidiSynth& synth, const PlayerOptions& options) {
  SoundFontChoice font = ChooseSoundFont(options.soundFont, Environment("VORDA_SOUND_FONT"));
  if (!font.path) {
    if (!font.named.empty())
      Say("the sound font " + Printable(font.named) + " is not found; the music stays silent.");
    else
      Say("no General MIDI sound font is installed (timgm6mb-soundfont has one; --sound-font names "
          "another); the music stays silent.");
    return false;
  }
  if (!synth.LoadSoundFont(*font.path)) {
    Say("the sound font " + Printable(*font.path) + " cannot be loaded; the music stays silent.");
    return false;
  }
  return true;
}

// Plays the named MIDI file, after stopping what played. The name is a
// file to open and nothing else; one that does not exist as spelled is
// looked for ignoring ASCII case, as games are written on systems that
// ignore it.
void PlayFile(MidiSynth& synth, const std::string& name, bool repeat) {
  synth.Stop();
  std::string path = name;
  if (auto found = platform::FindPathIgnoringCase(name)) path = *found;
  platform::FileContent file = platform::ReadFile(path, kMaxMidiFileBytes);
  if (!file.text) {
    Say("the MIDI file " + Printable(name) + platform::ReadFailureText(file.failure, kMaxMidiFileBytes));
    return;
  }
  if (file.text->compare(0, 4, "MThd") != 0) {
    Say("the file " + Printable(name) + " is not a MIDI file.");
    return;
  }
  if (!synth.Play(*file.text, repeat)) Say("the MIDI file " + Printable(name) + " cannot be played.");
}

// Obeys one command; false for "X".
bool Obey(MidiSynth& synth, const SignalCommand& command) {
  switch (command.action) {
    case SignalAction::PlayOnce:
      PlayFile(synth, command.fileName, false);
      return true;
    case SignalAction::PlayRepeatedly:
      PlayFile(synth, command.fileName, true);
      return true;
    case SignalAction::Stop:
      synth.Stop();
      return true;
    case SignalAction::Exit:
      return false;
  }
  return true;
}

}  // namespace

int RunPlayer(const PlayerOptions& options, const std::atomic<bool>& endRequested) {
  MidiSynth synth;
  bool haveFont = LoadSoundFont(synth, options);

  WavFileWriter wav;
  const bool toFile = !options.outputFile.empty();
  if (toFile) {
    if (!wav.Open(options.outputFile, MidiSynth::kSampleRate, MidiSynth::kChannels)) {
      Say("cannot write " + Printable(options.outputFile) + ".");
      return 1;
    }
  } else if (haveFont && !synth.OpenAudioDevice()) {
    // Without a font there is nothing to hear, so the device is not even
    // asked for.
    Say("no audio device could be opened; the music is not heard.");
  }

  SignalFileWatch signal(options.signalFile);
  ParentWatch parent(options.parent);
  const Clock::time_point start = Clock::now();
  Clock::time_point nextPoll = start;
  Clock::time_point nextParentCheck = start + kParentCheckInterval;
  uint64_t framesRendered = 0;
  std::vector<int16_t> block(static_cast<size_t>(kRenderBlockFrames) * MidiSynth::kChannels);

  while (!endRequested.load()) {
    const Clock::time_point now = Clock::now();
    if (toFile) {
      // The file gets as many frames as real time has passed, so a song
      // plays out in the file as it would be heard.
      const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - start).count();
      const uint64_t due = static_cast<uint64_t>(elapsed) * MidiSynth::kSampleRate / 1000000;
      while (framesRendered < due) {
        int frames = static_cast<int>(std::min<uint64_t>(due - framesRendered, kRenderBlockFrames));
        synth.Render(block.data(), frames);
        wav.Write(block.data(), static_cast<size_t>(frames));
        framesRendered += static_cast<uint64_t>(frames);
      }
    }
    if (now >= nextPoll) {
      nextPoll = now + kSignalPollInterval;
      if (std::optional<std::string> text = signal.TakeChange()) {
        if (std::optional<SignalCommand> command = ParseSignalText(*text)) {
          if (!Obey(synth, *command)) break;
        }
      }
    }
    if (now >= nextParentCheck) {
      nextParentCheck = now + kParentCheckInterval;
      if (parent.ParentGone()) break;
    }
    std::this_thread::sleep_for(kLoopPause);
  }

  synth.Stop();
  wav.Close();
  if (toFile && wav.Failed()) {
    Say("the output file " + Printable(options.outputFile) + " could not be written whole.");
    return 1;
  }
  return 0;
}

}  // namespace vorda::midi_player

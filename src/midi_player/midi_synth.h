// The synthesizer behind the player: FluidSynth with one General MIDI sound
// font, playing one MIDI file at a time, either to the audio device through
// FluidSynth's own driver or into buffers the caller asks for (Render).
// Without a sound font, or without a device, it still takes every command
// and plays silence.
#pragma once

#include <fluidsynth.h>

#include <cstdint>
#include <string>

namespace vorda::midi_player {

class MidiSynth {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  MidiSynth();
  ~MidiSynth();
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  // False when the font could not be loaded.
  bool LoadSoundFont(const std::string& path);
  // Opens the audio device, which from then on pulls the sound itself. False
  // when no audio device could be opened.
  bool OpenAudioDevice();

  // Plays a MIDI file from its bytes, once or over and over; whatever played
  // before is stopped first. False (and silence) when FluidSynth refuses the
  // file.
  bool Play(const std::string& midiFileBytes, bool repeat);
  // Stops the music at once: no note goes on sounding, no echo trails after.
  void Stop();
  // Renders `frames` interleaved stereo frames (for a caller without an
  // audio device).
  void Render(int16_t* interleaved, int frames);

 private:
  void EndPlayer();

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  fluid_audio_driver_t* driver_ = nullptr;
};

}  // namespace vorda::midi_player

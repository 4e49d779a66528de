// Rendering music without a sound device, for `vorda sound render` and for
// tests: the music plays through the same synthesizer and timer component
// as in the player, on a simulated device that plays the looping buffer 50
// ms (2,205 samples) per timer tick. The result is the same on every
// machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorda {

// The longest render asked for.
inline constexpr double kMaxRenderSeconds = 3600;

// The wave table the kernel plays with: kernel/tones.wdt in the program
// folder (native path).
std::string KernelWaveTablePath();

// Renders `seconds` of the music file (native path) as the player would
// hear it, with the kernel's wave table. Deterministic.
bool RenderMusicFile(const std::string& sdzNativePath, double seconds, std::vector<int16_t>& samples,
                     std::string* error);
// The same with the wave table of `waveTableNativePath`; an empty path
// keeps the synthesizer's own (square waves, linear decays).
bool RenderMusicFile(const std::string& sdzNativePath, double seconds, const std::string& waveTableNativePath,
                     std::vector<int16_t>& samples, std::string* error);

// Writes 16-bit mono 44,100 Hz samples as a WAV file (native path); the
// file it replaces is kept when the write fails.
bool WriteWavFile(const std::string& nativePath, const std::vector<int16_t>& samples, std::string* error);

}  // namespace vorda

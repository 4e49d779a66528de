// The music language compiler: turns the text of a tune (docs/music.md) into
// the bytes of a compiled music file (.sdz) that the synthesizer plays. It is
// pure: it reads no files and keeps no state, so the command line, tests and
// fuzzers call it alike. The source is kernel text (Shift-JIS): a caller that
// reads a file saved in UTF-8 converts it first, so that texts in the music
// reach the synthesizer as the kernel's own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorda {

// One error in a music source, placed where it is (both counted from 1; a
// column counts characters, a double-byte Shift-JIS character and a tab
// being one each).
struct MmlDiagnostic {
  int32_t line, column;
  std::string message;
};

// Compiles MML source. Answers true with the music file in `sdz`; or false,
// with `sdz` empty and every error in `diagnostics` in source order (the
// first 100, then one "too many errors"). Both vectors are replaced. Any
// input ends in one of the two answers within bounded time and memory.
bool CompileMml(std::string_view source, std::vector<uint8_t>& sdz, std::vector<MmlDiagnostic>& diagnostics);

}  // namespace vorda

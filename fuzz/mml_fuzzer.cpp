// Any byte string as music language source: compiling must neither crash
// nor hang, and must answer either errors (at most 101, in source order,
// inside the text) or a well-formed music file: the header's ten track
// lengths add up to its size, no more than 4 MiB, and every track is a
// sequence of whole commands with operands in their ranges, ending in the
// end byte, whose jumps land on a command and loop over something that
// takes time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "sound/mml/mml_compiler.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<int32_t>(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                              uint32_t(bytes[at + 3]) << 24);
}

// The size of the command at `at`, with its operands checked; the track
// must hold it whole.
size_t CommandSize(const std::vector<uint8_t>& track, size_t at) {
  const uint8_t command = track[at];
  auto need = [&](size_t size) {
    Check(at + size <= track.size());
    return size;
  };
  auto text = [&](size_t after) {
    size_t end = at + 1;
    while (end < track.size() && track[end] != 0) ++end;
    Check(end < track.size());
    return need(end - at + 1 + after);
  };
  if (command <= 95) return need(3);
  switch (command) {
    case 'c': return need(3);
    case 'd': case 'e': case 'n': case 'v': case 'w': return need(2);
    case 'f': need(2); Check(track[at + 1] <= 111); return 2;
    case 'g': need(3); Check((track[at + 1] | track[at + 2] << 8) >= 1); return 3;
    case 'h': return need(5);
    case 'i': case 'l': return need(1);
    case 'j': need(5); Check(track[at + 1] <= 95 && track[at + 2] <= 95); return 5;
    case 'k': need(2); Check(track[at + 1] <= 15); return 2;
    case 'm': case 'o': return text(0);
    case 'q': need(34); Check(track[at + 1] <= 94); return 34;
    case 'r':
      need(34);
      Check(track[at + 1] <= 15);
      for (size_t i = 2; i < 34; ++i) Check(track[at + i] <= 15);
      return 34;
    case 's': need(4); Check(track[at + 1] <= 1); return 4;
    case 't': need(2); Check(track[at + 1] <= 1); return 2;
    case 'u': {
      const size_t size = text(1);
      Check(track[at + size - 1] >= 96 && track[at + size - 1] <= 111);
      return size;
    }
    case 255: return 1;
    default: Check(false); return 1;
  }
}

bool TakesTime(uint8_t command) { return command <= 95 || command == 'c' || command == 'j' || command == 'l'; }

void CheckTrack(const std::vector<uint8_t>& track) {
  if (track.empty()) return;
  std::vector<size_t> starts;
  for (size_t at = 0; at < track.size(); at += CommandSize(track, at)) starts.push_back(at);
  Check(track.back() == 255 && starts.back() == track.size() - 1);
  for (size_t at : starts) {
    if (track[at] != 'h') continue;
    const int64_t target = int64_t(at) + Int32At(track, at + 1);
    Check(target >= 0 && target < int64_t(at));
    Check(std::binary_search(starts.begin(), starts.end(), size_t(target)));
    bool time = false;
    for (size_t i = std::lower_bound(starts.begin(), starts.end(), size_t(target)) - starts.begin();
         starts[i] < at; ++i)
      time = time || TakesTime(track[starts[i]]);
    Check(time);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> sdz;
  std::vector<vorda::MmlDiagnostic> diagnostics;
  if (!vorda::CompileMml(source, sdz, diagnostics)) {
    Check(sdz.empty() && !diagnostics.empty() && diagnostics.size() <= 101);
    const int64_t lines = 1 + std::count(source.begin(), source.end(), '\n') + std::count(source.begin(), source.end(), '\r');
    for (size_t i = 0; i < diagnostics.size(); ++i) {
      const vorda::MmlDiagnostic& d = diagnostics[i];
      Check(d.line >= 1 && d.line <= lines && d.column >= 1 && int64_t(d.column) <= int64_t(size) + 1 &&
            !d.message.empty());
      if (i > 0) {
        const vorda::MmlDiagnostic& p = diagnostics[i - 1];
        Check(p.line < d.line || (p.line == d.line && p.column <= d.column));
      }
    }
    return 0;
  }
  Check(diagnostics.empty() && sdz.size() >= 45 && sdz.size() <= (size_t(4) << 20));
  Check(Int32At(sdz, 0) >= 0 && sdz[4] == 10);
  size_t at = 5;
  for (int channel = 0; channel < 10; ++channel) {
    Check(at + 4 <= sdz.size());
    const int32_t length = Int32At(sdz, at);
    at += 4;
    Check(length >= 0 && at + size_t(length) <= sdz.size());
    CheckTrack(std::vector<uint8_t>(sdz.begin() + static_cast<std::ptrdiff_t>(at),
                                    sdz.begin() + static_cast<std::ptrdiff_t>(at + size_t(length))));
    at += size_t(length);
  }
  Check(at == sdz.size());
  return 0;
}

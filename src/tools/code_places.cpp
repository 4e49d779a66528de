/*
 * Maps a program counter to a source line. LinesOfCode builds, once per code serial, a table of
 * (code offset, line) pairs by placing each symbol's source byte offset among the file's line
 * starts. PlaceOf then binary-searches that table. File reads sources on first use and caches
 * them, including failed reads, until Forget clears both caches.
 */
#include "tools/code_places.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/bytecode/compiled_info.h"
#include "runtime/classes/class_directory.h"
#include "runtime/classes/class_record.h"
#include "runtime/process.h"
#include "runtime/resource.h"
#include "tools/report/source_position.h"

namespace vorda::tools {

CodePlace CodePlaces::PlaceOf(const TCompiledInfo& code, const uint32_t* pc, PcMeaning meaning) {
  const CodeLines& known = LinesOfCode(code);
  if (!known.path || known.lines.empty()) return {};
  // The offset is in bytes from the start of the code, the same unit as the table's code offsets.
  auto offset = static_cast<int32_t>(reinterpret_cast<const char*>(pc) - reinterpret_cast<const char*>(code.Code()));
  // A statement owns the code from its start up to the next one's. After a
  // fetch the program counter has passed the instruction that ran.
  if (meaning == PcMeaning::AfterFetch) --offset;
  auto after = std::upper_bound(known.lines.begin(), known.lines.end(), offset,
                                [](int32_t value, const std::pair<int32_t, int32_t>& entry) { return value < entry.first; });
  // An offset before the first statement belongs to no line.
  if (after == known.lines.begin()) return {};
  return {known.path, std::prev(after)->second};
}

CodePlace CodePlaces::PlaceOf(const TProcess& process, PcMeaning meaning) {
  if (process.Released || process.Halted || !process.FP || !process.PC) return {};
  const TCompiledInfo* code = process.CodeOf(process.FP);
  return code && code->ContainsAddress(process.PC) ? PlaceOf(*code, process.PC, meaning) : CodePlace{};
}

std::vector<CodePlace> CodePlaces::FramePlaces(const TProcess& process, PcMeaning meaning) {
  std::vector<CodePlace> places;
  if (process.Halted) return places;
  for (const TProcess::FrameView& frame : process.Frames()) {
    const TCompiledInfo* code = process.CodeOf(frame.fp);
    places.push_back(code && code->ContainsAddress(frame.pc) ? PlaceOf(*code, frame.pc, meaning) : CodePlace{});
    // Only the innermost frame takes the caller's meaning.
    meaning = PcMeaning::AfterFetch;
  }
  return places;
}

const std::vector<std::string>* CodePlaces::Lines(const std::string& path) {
  const SourceFile* file = File(path);
  return file ? &file->lines : nullptr;
}

void CodePlaces::Forget() {
  codes_.clear();
  files_.clear();
}

const CodePlaces::CodeLines& CodePlaces::LinesOfCode(const TCompiledInfo& code) {
  auto found = codes_.find(code.Serial());
  // Serial 0 is never served from the cache: its entry is rebuilt on every call.
  if (found != codes_.end() && code.Serial() != 0) return found->second;
  CodeLines& lines = codes_[code.Serial()];
  // Reset, because operator[] returns any existing entry, such as a stale one for serial 0.
  lines = CodeLines{};
  TRTTI* owner = code.Owner();
  TRTTI* cls = owner ? FindClassForTrace(FullName(owner), owner) : nullptr;
  if (!cls || cls->sourcePath.empty()) return lines;
  const SourceFile* file = File(cls->sourcePath);
  if (!file) return lines;
  // The path points at the map's own key, which stays valid while the entry exists, so a CodePlace
  // can hold it without a copy.
  lines.path = &files_.find(cls->sourcePath)->first;
  for (const auto& [sourceOffset, codeOffset] : code.Symbols().positions) {
    auto byte = static_cast<int32_t>(std::atol(sourceOffset.c_str()));
    auto start = std::upper_bound(file->lineStarts.begin(), file->lineStarts.end(), byte);
    lines.lines.emplace_back(codeOffset, static_cast<int32_t>(start - file->lineStarts.begin()));
  }
  return lines;
}

const CodePlaces::SourceFile* CodePlaces::File(const std::string& path) {
  // A failed read leaves an empty optional, so it is not retried until Forget.
  auto [entry, added] = files_.try_emplace(path);
  if (added) {
    if (std::optional<std::string> text = ReadSourceText(path)) {
      SourceFile file;
      size_t start = 0;
      // Using <= gives text ending in a newline a final empty line, and empty text one empty line.
      while (start <= text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        file.lineStarts.push_back(static_cast<int32_t>(start));
        std::string line = text->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        file.lines.push_back(std::move(line));
        start = end + 1;
      }
      entry->second = std::move(file);
    }
  }
  return entry->second ? &*entry->second : nullptr;
}

}  // namespace vorda::tools

// Where compiled code came from: the source file and line of the statement
// holding an instruction, and the lines of a source, as the debugger shows
// them and checks breakpoints against. What it learns about a piece of code
// is kept by the code's serial number, so that checking an instruction on a
// breakpoint's watch is a table lookup and two binary searches.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorda {
class TCompiledInfo;
class TProcess;
}  // namespace vorda

namespace vorda::tools {

struct CodePlace {
  const std::string* path = nullptr;  // kernel path of the source; nullptr when unknown
  int32_t line = 0;                   // from 1; 0 when unknown

  bool Known() const { return path && line > 0; }
};

// Which instruction a process's program counter names.
enum class PcMeaning {
  NextToRun,   // a process stopped between two instructions
  AfterFetch,  // a process that yielded or failed: the instruction before ran
};

class CodePlaces {
 public:
  // The statement's place for the instruction at `pc` in `code`.
  CodePlace PlaceOf(const TCompiledInfo& code, const uint32_t* pc, PcMeaning meaning);
  // The place of a process's innermost frame; unknown once it has ended.
  CodePlace PlaceOf(const TProcess& process, PcMeaning meaning);
  // The places of all its frames, innermost first (`meaning` is the
  // innermost frame's; a caller's counter is past its call).
  std::vector<CodePlace> FramePlaces(const TProcess& process, PcMeaning meaning);
  // The lines of a source (kernel text, without line ends); nullptr when it
  // cannot be read.
  const std::vector<std::string>* Lines(const std::string& path);
  // Drops what was read from files (a page was loaded: files may have changed).
  void Forget();

 private:
  struct SourceFile {
    std::vector<int32_t> lineStarts;  // byte offset of each line
    std::vector<std::string> lines;
  };
  struct CodeLines {
    const std::string* path = nullptr;               // a key of files_, or nullptr
    std::vector<std::pair<int32_t, int32_t>> lines;  // (code offset, line), in code order
  };
  const CodeLines& LinesOfCode(const TCompiledInfo& code);
  const SourceFile* File(const std::string& path);

  std::unordered_map<uint64_t, CodeLines> codes_;
  std::unordered_map<std::string, std::optional<SourceFile>> files_;
};

}  // namespace vorda::tools

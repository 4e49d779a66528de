// The message table: KEY=TEXT lines, first line in sorted order wins.
#include "tools/messages.h"
#include "platform/ascii_case.h"

#include <optional>
#include <unordered_map>

#include "platform/file_system.h"
#include "platform/text_encoding.h"

namespace vorda::tools {
namespace {

// Lowering goes through platform::LowerAscii, a byte at a time.
unsigned char FoldCase(unsigned char c) { return static_cast<unsigned char>(platform::LowerAscii(static_cast<char>(c))); }

std::string Folded(std::string_view text) { return platform::LowerAscii(text); }

// Case-insensitive three-way comparison of whole lines: the sort order of
// the table.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = FoldCase(static_cast<unsigned char>(a[i]));
    unsigned char y = FoldCase(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // With an equal prefix the shorter line sorts first, so "ab=x" comes before "ab=xy".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

struct Entry {
  std::string line;  // the whole line, for the sort order among duplicates
  std::string text;
};

// Keys are stored folded, so lookup ignores case.
struct MessageTable {
  std::string kernelDir;
  bool loaded = false;
  std::unordered_map<std::string, Entry> byKey;  // folded key -> winning line
};

MessageTable& Table() {
  static MessageTable table;
  return table;
}

void Parse(std::string_view content) {
  MessageTable& table = Table();
  table.byKey.clear();
  // Marking the table loaded here lets LoadMessageTableFromText replace any later load from the
  // file.
  table.loaded = true;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(start, end - start);
    // A trailing CR is removed so that files with CRLF line ends give the same keys and texts.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    size_t eq = line.find('=');
    // Lines without '=' are skipped.
    if (eq == std::string_view::npos) continue;
    std::string key = Folded(line.substr(0, eq));
    Entry candidate{std::string(line), std::string(line.substr(eq + 1))};
    auto it = table.byKey.find(key);
    if (it == table.byKey.end())
      table.byKey.emplace(std::move(key), std::move(candidate));
    else if (CompareIgnoringCase(candidate.line, it->second.line) < 0)
      it->second = std::move(candidate);
  }
}

void LoadOnce() {
  MessageTable& table = Table();
  if (table.loaded) return;
  // The flag is set before reading, so a missing file is not looked for again until
  // SetKernelDirectory resets it.
  table.loaded = true;
  // An empty kernel directory means the program's own directory.
  std::string dir = table.kernelDir.empty() ? platform::ProgramDirectory() : table.kernelDir;
  if (auto path = platform::FindPathIgnoringCase(dir + "/Kernel/message.ini")) {
    if (auto content = platform::ReadWholeFile(*path)) Parse(*content);
  }
}

}  // namespace

void SetKernelDirectory(const std::string& nativeDir) {
  Table().kernelDir = nativeDir;
  Table().loaded = false;
  Table().byKey.clear();
}

const std::string& KernelDirectory() { return Table().kernelDir; }

std::string Translate(std::string_view text) {
  LoadOnce();
  const auto& byKey = Table().byKey;
  if (byKey.empty()) return std::string(text);
  auto it = byKey.find(Folded(text));
  // An empty table, an unknown key or an empty translation returns the text unchanged.
  if (it == byKey.end() || it->second.text.empty()) return std::string(text);
  return it->second.text;
}

void LoadMessageTableFromText(std::string_view content) { Parse(content); }

std::string Native(std::string_view utf8) { return platform::Utf8ToSjis(utf8); }

}  // namespace vorda::tools

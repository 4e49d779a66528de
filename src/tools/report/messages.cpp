// The message table: KEY=TEXT lines, first line in sorted order wins.
#include "tools/report/messages.h"
#include "platform/ascii_case.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "platform/file_system.h"
#include "platform/text_encoding.h"

#include "platform/active_context.h"
#include "tools/report/report_context.h"

namespace vorda::tools {
namespace {

using Entry = MessageTable::Entry;

// The state lives in the active kernel's ReportContext, so each kernel keeps its own directory,
// language and loaded table.
MessageTable& Table() { return ActiveContext<ReportContext>::Get().messages; }

// Duplicate keys are settled by sort order, not file order: of "Hello=B" and "hello=A", "hello=A"
// wins whichever comes first, because its whole line compares lower ignoring case.
void Parse(std::string_view content) {
  MessageTable& table = Table();
  table.byKey.clear();
  // Marking the table loaded here keeps a table given by LoadMessageTableFromText from being
  // replaced by the file on the next Translate.
  table.loaded = true;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // On the last line without a newline, end equals size, so start passes the size and the loop
    // stops.
    start = end + 1;
    size_t eq = line.find('=');
    // Only the first '=' splits the line, so the TEXT part may itself contain '='.
    if (eq == std::string_view::npos) continue;
    std::string key = platform::LowerAscii(line.substr(0, eq));
    Entry candidate{std::string(line), std::string(line.substr(eq + 1))};
    auto it = table.byKey.find(key);
    if (it == table.byKey.end())
      table.byKey.emplace(std::move(key), std::move(candidate));
    else if (platform::CompareIgnoringAsciiCase(candidate.line, it->second.line) < 0)
      it->second = std::move(candidate);
  }
}

// The flag is set before the file is read, so a missing or unreadable file is tried only once
// until Forget. Translate then finds an empty table and returns its input.
void LoadOnce() {
  MessageTable& table = Table();
  if (table.loaded) return;
  table.loaded = true;
  // With no directory set, the program's own directory is searched.
  std::string dir = table.kernelDir.empty() ? platform::ProgramDirectory() : table.kernelDir;
  if (auto path = platform::FindPathIgnoringCase(dir + "/Kernel/" + MessageFileName(table.language))) {
    // The file becomes kernel text before parsing, so keys match the kernel's texts whatever
    // encoding the file has.
    if (auto content = platform::ReadWholeFile(*path)) Parse(platform::ToKernelText(*content));
  }
}

// Clearing the flag makes the next Translate read the file again.
void Forget() {
  Table().loaded = false;
  Table().byKey.clear();
}

// A language code as kept: in lower case, and "en" for anything that is
// not a plain name (a code becomes part of a file name).
std::string NormalLanguage(std::string_view code) {
  // "JA" becomes "ja", while "../x", "" or a 17-character code becomes "en".
  bool plain = !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
  return plain ? platform::LowerAscii(code) : "en";
}

}  // namespace

void SetKernelDirectory(const std::string& nativeDir) {
  Table().kernelDir = nativeDir;
  Forget();
}

const std::string& KernelDirectory() { return Table().kernelDir; }

void SetLanguage(std::string_view code) {
  std::string language = NormalLanguage(code);
  // When the normalized code is the same as before, the loaded table is kept.
  if (language == Table().language) return;
  Table().language = std::move(language);
  Forget();
}

const std::string& Language() { return Table().language; }

std::string MessageFileName(std::string_view code) {
  std::string language = NormalLanguage(code);
  return language == "en" ? "message.ini" : "message." + language + ".ini";
}

// Without an active kernel the text comes back untouched. Otherwise the lookup folds the text to
// lower case, as the keys were folded in Parse.
std::string Translate(std::string_view text) {
  if (!ActiveContext<ReportContext>::Find()) return std::string(text);
  LoadOnce();
  const auto& byKey = Table().byKey;
  if (byKey.empty()) return std::string(text);
  auto it = byKey.find(platform::LowerAscii(text));
  if (it == byKey.end() || it->second.text.empty()) return std::string(text);
  return it->second.text;
}

void LoadMessageTableFromText(std::string_view content) { Parse(content); }

std::string Native(std::string_view utf8) { return platform::Utf8ToSjis(utf8); }

}  // namespace vorda::tools

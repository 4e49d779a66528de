// "vorda parse FILE": shows how the language reads a source file. Prints the
// parse tree (node classes and token texts, indented), or the syntax error as
// file:line:column with the line it is on.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/console.h"
#include "compiler/parse_tree_listing.h"
#include "compiler/source_parse.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"

namespace vorda::app {
namespace {

// The line that holds the error and a caret under the error's column. Tabs
// are kept so the caret lines up; a double-byte character is two columns.
void PrintErrorLine(const tools::SourcePosition& pos) {
  std::string caret;
  for (int i = 0, column = 1; column < pos.column && i < static_cast<int>(pos.lineText.size()); ++i, ++column) {
    const unsigned char c = static_cast<unsigned char>(pos.lineText[i]);
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    caret += c == '\t' ? '\t' : ' ';
    if (lead && i + 1 < static_cast<int>(pos.lineText.size())) {
      caret += ' ';
      ++i;
    }
  }
  PrintUtf8(stderr, "  " + pos.lineText + "\n  " + caret + "^\n");
}

}  // namespace

int RunParse(const Arguments& args) {
  if (args.Operands().size() != 1) return args.UsageError("one FILE.vorda to parse");
  const std::string& path = args.Operands().front();
  auto text = ReadSourceArgument("parse", path);
  if (!text) return kExitFailed;

  compiler::TSourceParse parsed = compiler::ParseSource(*text);
  if (parsed.Ok()) {
    compiler::WriteParseTree(*parsed.tree, [](std::string_view piece) { PrintUtf8(stdout, piece); });
    return kExitOk;
  }
  const tools::SourcePosition pos = tools::PositionInText(*text, parsed.errorOffset);
  std::fprintf(stderr, "%s:%d:%d: ", path.c_str(), pos.line, pos.column);
  PrintUtf8(stderr, tools::Translate("Syntax Error") + "\n");
  PrintErrorLine(pos);
  if (parsed.failure == compiler::TParseFailure::TooDeep)
    std::fprintf(stderr, "  (the text is nested too deeply to be read)\n");
  else if (parsed.failure == compiler::TParseFailure::TooComplex)
    std::fprintf(stderr, "  (the text needs too much backtracking to be read)\n");
  return kExitFailed;
}

}  // namespace vorda::app

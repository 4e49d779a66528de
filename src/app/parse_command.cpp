// "vorda parse FILE": shows how the language reads a source file. Prints the
// parse tree (node classes and token texts, indented), or the syntax error as
// a compile reports it: file:line:column, what was expected, and the line
// with a caret under the place.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/console.h"
#include "compiler/parse_tree_listing.h"
#include "compiler/source_parse.h"
#include "tools/report/system_log.h"

namespace vorda::app {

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
  // The same report as a compile shows.
  tools::ReportErrorAt(parsed.errorMessage, path, static_cast<int32_t>(parsed.errorOffset), false);
  return kExitFailed;
}

}  // namespace vorda::app

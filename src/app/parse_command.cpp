// "vorda parse FILE": shows how the language reads a source file. Prints the
// parse tree (node classes and token texts, indented), or the syntax error as
// a compile reports it: file:line:column, what was expected, and the line
// with a caret under the place.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "app/console.h"
#include "compiler/parse_tree_listing.h"
#include "compiler/source_parse.h"
#include "tools/report/system_log.h"

namespace vorda::app {

int RunParse(std::span<char*> args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "Usage: vorda parse FILE.vorda\n");
    return 2;
  }
  const std::string path = args[0];
  auto text = ReadSourceArgument("parse", path);
  if (!text) return 2;

  compiler::TSourceParse parsed = compiler::ParseSource(*text);
  if (parsed.Ok()) {
    compiler::WriteParseTree(*parsed.tree, [](std::string_view piece) { PrintUtf8(stdout, piece); });
    return 0;
  }
  // The same report as a compile shows.
  tools::ReportErrorAt(parsed.errorMessage, path, static_cast<int32_t>(parsed.errorOffset), false);
  return 1;
}

}  // namespace vorda::app

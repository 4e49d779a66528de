// Entry point of the vorda program: the program's own options and the
// dispatch to a subcommand (commands.h). A command's help is handled here,
// before the command reads its arguments, so every command in the table has
// it; so are the command's options, read against what the table declares.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/help.h"
#include "kernel/kernel.h"
#include "platform/heap_policy.h"

namespace {

using namespace vorda::app;

// Runs `command` (typed as `path`) with the arguments after its name: its
// help when asked for, the tool its first argument names, or the command.
int RunCommand(const Command& command, const std::string& path, std::span<char* const> args) {
  if (!command.tools.empty() && !args.empty() && args[0][0] != '-') {
    const Command* tool = FindCommand(command.tools, args[0]);
    if (!tool) return UsageError(path, "unknown tool '" + std::string(args[0]) + "'");
    return RunCommand(*tool, path + " " + std::string(tool->name), args.subspan(1));
  }
  if (AsksForHelp(args)) {
    PrintCommandHelp(command, path, stdout);
    return kExitOk;
  }
  if (!command.run) {
    std::string tools;
    for (const Command* tool : command.tools) tools += (tools.empty() ? "" : " or ") + std::string(tool->name);
    return UsageError(path, "which tool? " + tools);
  }
  std::optional<Arguments> parsed = ParseArguments(path, command.options, args);
  return parsed ? command.run(*parsed) : kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  vorda::platform::KeepLargeBlocksInTheHeap();
  std::span<char* const> args(argv + 1, argc > 0 ? argc - 1 : 0);
  if (args.empty()) {
    PrintOverview(stdout);
    return kExitOk;
  }
  const std::string_view first = args[0];
  if (first == "--version") {
    std::printf("vorda %s\n", VORDA_VERSION);
    return kExitOk;
  }
  if (first == "--help" || first == "-h") {
    PrintOverview(stdout);
    return kExitOk;
  }
  const Command* command = first[0] == '-' ? nullptr : FindCommand(Commands(), first);
  if (!command) {
    std::fprintf(stderr, "vorda: unknown %s '%s'\nTry 'vorda --help'.\n", first[0] == '-' ? "option" : "command",
                 args[0]);
    return kExitUsage;
  }
  // Every command runs in a kernel of its own.
  vorda::Kernel kernel;
  return RunCommand(*command, std::string(first), args.subspan(1));
}

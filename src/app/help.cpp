/*
 * Builds the command line's help texts from the command table and writes them to the given stream.
 * PrintOverview lists every top-level command with its summary. PrintCommandHelp prints one
 * command's usage, its tools, its options with their descriptions lined up in one column, and its
 * own free text. RunHelp walks the operands down the table, looking up each name among the tools
 * of the command before it, and prints the help of the last command it finds.
 */
#include "app/help.h"

#include <string>

#include "app/command_line.h"

namespace vorda::app {
namespace {

// Descriptions start in this column; "  " plus a name of up to 24 characters still leaves two
// spaces before the description.
constexpr int kOptionColumn = 28;

// fwrite takes the exact length, so the string_view need not end in a null; no newline is added.
void Print(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

// "  --frames N               stop after N frames"; a long name puts the
// description on a line of its own.
void PrintOption(std::FILE* stream, std::string_view names, std::string_view description) {
  std::string line = "  " + std::string(names);
  // Example: "  --frames N" is 12 characters, so it is padded to 28; a name of 25 characters or
  // more gives more than 26, so the description moves to a new line indented 28 spaces.
  if (line.size() + 2 > kOptionColumn)
    line += "\n" + std::string(kOptionColumn, ' ');
  else
    line.resize(kOptionColumn, ' ');
  Print(stream, line + std::string(description) + "\n");
}

// Each entry takes two lines: the name and usage indented by two spaces, then the summary indented
// by six.
void PrintCommandLines(std::FILE* stream, std::span<const Command* const> commands) {
  for (const Command* command : commands)
    Print(stream, "  " + std::string(command->name) + " " + std::string(command->usage) + "\n      " +
                      std::string(command->summary) + "\n");
}

}  // namespace

void PrintOverview(std::FILE* stream) {
  Print(stream,
        "Usage: vorda COMMAND [ARGUMENT]...\n"
        "       vorda --version | --help\n"
        "The kernel and player of the Vorda game-making environment.\n"
        "\n"
        "Commands:\n");
  PrintCommandLines(stream, Commands());
  Print(stream,
        "\n"
        "'vorda help COMMAND' (or 'vorda COMMAND --help') tells a command's options and\n"
        "exit statuses: 0 done, 1 failed (a missing file, a compile error, ...), 2 a\n"
        "wrong command line or a script's run-time error.\n"
        "\n"
        "The kernel (the folder holding kernel/resource.vordares) is found through\n"
        "--kernel DIR, else the environment variable VORDA_HOME, else the install\n"
        "folder share/vorda beside the program, else the source tree it was built from.\n");
}

// The parts always come in this order: usage and summary, tools (if any), options, the help
// option, the free help text (if any), and then the hint on tool help.
void PrintCommandHelp(const Command& command, std::string_view path, std::FILE* stream) {
  Print(stream, "Usage: vorda " + std::string(path) + " " + std::string(command.usage) + "\n" +
                    std::string(command.summary) + "\n");
  if (!command.tools.empty()) {
    Print(stream, "\nTools:\n");
    PrintCommandLines(stream, command.tools);
  }
  Print(stream, "\nOptions:\n");
  for (const Option& option : command.options) {
    std::string names(option.name);
    if (!option.valueName.empty()) names += " " + std::string(option.valueName);
    PrintOption(stream, names, option.description);
  }
  // Every command gets this entry, though no table lists it: main answers -h and --help before the
  // command reads its own options.
  PrintOption(stream, "-h, --help", "print this help and exit");
  if (!command.help.empty()) Print(stream, "\n" + std::string(command.help));
  if (!command.tools.empty())
    Print(stream, "\n'vorda help " + std::string(path) + " TOOL' tells a tool's options.\n");
}

// With no operand this prints the overview. Otherwise each operand must name a tool of the one
// before it. For "help sound mml", "sound" is found among Commands(), `path` becomes "sound", and
// "mml" is then looked up in sound's tools, so the help of "sound mml" is printed.
int RunHelp(const Arguments& args) {
  const std::vector<std::string>& names = args.Operands();
  if (names.empty()) {
    PrintOverview(stdout);
    return kExitOk;
  }
  std::span<const Command* const> commands = Commands();
  const Command* command = nullptr;
  std::string path;
  for (const std::string& name : names) {
    // Checked only from the second name on: a command that has no tools cannot be followed by
    // another name.
    if (command && command->tools.empty())
      return args.UsageError("'" + path + "' has no tools; 'vorda help " + path + "' tells about it");
    command = FindCommand(commands, name);
    if (!command) {
      // The message depends on the level: an unknown first name is an unknown command, and a later
      // one is a missing tool of `path`.
      return args.UsageError(path.empty() ? "unknown command '" + name + "'"
                                          : "'" + path + "' has no tool '" + name + "'");
    }
    path += (path.empty() ? "" : " ") + name;
    // The next operand is looked up among this command's tools only.
    commands = command->tools;
  }
  PrintCommandHelp(*command, path, stdout);
  return kExitOk;
}

}  // namespace vorda::app

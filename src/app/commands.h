// The command-line subcommands of vorda ("vorda play PAGE", "vorda run FILE",
// "vorda sound mml ..."). commands.cpp lists them: each with its usage, a
// summary, its help text and the options it takes, so that help, option
// parsing and usage errors work the same way for every command
// (command_line.h); the work of each command lives in a file of its own.
// docs/commands.md is the user's description of the same.
#pragma once

#include <span>
#include <string_view>

namespace vorda::app {

class Arguments;

// The exit statuses every command answers with.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // could not do it: a missing file, a compile error, ...
inline constexpr int kExitUsage = 2;   // a wrong command line
inline constexpr int kExitRunTimeError = 2;  // run, eval, play: a script stopped with a run-time error

// What an option takes after its name.
enum class OptionValue { None, Text, WholeNumber, Number };

struct Option {
  std::string_view name = {};         // "--frames", "-o"
  std::string_view valueName = {};    // "N" in the help; empty for a flag
  std::string_view description = {};  // one line for the help
  OptionValue value = OptionValue::None;
  // The values allowed: a whole number from `low` to `high`; a number above
  // `low` and at most `high`.
  double low = 0, high = 0;
};

struct Command {
  std::string_view name = {};
  std::string_view usage = {};    // the arguments after "vorda NAME", for the help
  std::string_view summary = {};  // one line: what the command does
  std::string_view help = {};     // what else a user needs: details, exit statuses
  std::span<const Option> options = {};
  // Runs with the parsed arguments; answers the exit status. Empty for a
  // command made of tools, which runs the tool named by its first argument.
  int (*run)(const Arguments& args) = nullptr;
  std::span<const Command* const> tools = {};
};

// Every subcommand, in the order the help text lists them.
std::span<const Command* const> Commands();

// The command (or, from its tools, the tool) of that name, or nullptr.
const Command* FindCommand(std::span<const Command* const> commands, std::string_view name);

}  // namespace vorda::app

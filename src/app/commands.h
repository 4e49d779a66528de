// The command-line subcommands of vorda ("vorda parse FILE", "vorda run FILE",
// ...). Each lives in a file of its own and is listed in commands.cpp.
#pragma once

#include <span>
#include <string_view>

namespace vorda::app {

struct Command {
  std::string_view name;
  std::string_view usage;    // arguments, for the help text
  std::string_view summary;  // one line for the help text
  // Runs with the arguments after the command name; answers the exit status.
  int (*run)(std::span<char*> args);
};

// Every subcommand, in the order the help text lists them.
std::span<const Command> Commands();

}  // namespace vorda::app

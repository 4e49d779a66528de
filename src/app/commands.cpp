#include "app/commands.h"

namespace vorda::app {

int RunParse(std::span<char*> args);  // parse_command.cpp

std::span<const Command> Commands() {
  static const Command commands[] = {
      // Subcommands are added here as the subsystems behind them arrive.
      {"parse", "FILE.vorda", "print the parse tree of a source file, or its syntax error", RunParse},
      {"", "", "", nullptr},
  };
  return std::span<const Command>(commands).first(std::size(commands) - 1);
}

}  // namespace vorda::app

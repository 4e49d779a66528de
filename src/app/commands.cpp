#include "app/commands.h"

namespace vorda::app {

std::span<const Command> Commands() {
  static const Command commands[] = {
      // Subcommands are added here as the subsystems behind them arrive.
      {"", "", "", nullptr},
  };
  return std::span<const Command>(commands).first(std::size(commands) - 1);
}

}  // namespace vorda::app

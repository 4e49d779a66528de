// Entry point of the vorda program: options and subcommands.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/commands.h"
#include "platform/heap_policy.h"

namespace {

void PrintUsage() {
  std::printf(
      "Usage: vorda [OPTION]...\n"
      "       vorda COMMAND [ARGUMENT]...\n"
      "The kernel and player of the Vorda game-making environment.\n"
      "\n"
      "Options:\n"
      "  --version   print the version and exit\n"
      "  --help      print this help and exit\n");
  auto commands = vorda::app::Commands();
  if (commands.empty()) return;
  std::printf("\nCommands:\n");
  for (const auto& command : commands) {
    std::string head = std::string(command.name) + " " + std::string(command.usage);
    std::printf("  %s\n      %.*s\n", head.c_str(), static_cast<int>(command.summary.size()),
                command.summary.data());
  }
  std::printf(
      "\nThe kernel (the folder holding kernel/resource.vordares) is found through\n"
      "--kernel DIR, else the environment variable VORDA_HOME, else the install\n"
      "folder share/vorda beside the program, else the source tree above it.\n");
}

}  // namespace

int main(int argc, char** argv) {
  vorda::platform::KeepLargeBlocksInTheHeap();
  if (argc >= 2 && argv[1][0] != '-') {
    for (const auto& command : vorda::app::Commands()) {
      if (command.name == argv[1]) return command.run(std::span<char*>(argv + 2, argc - 2));
    }
    std::fprintf(stderr, "vorda: unknown command '%s'\nTry 'vorda --help'.\n", argv[1]);
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vorda %s\n", VORDA_VERSION);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintUsage();
      return 0;
    }
    std::fprintf(stderr, "vorda: unknown option '%s'\nTry 'vorda --help'.\n", argv[i]);
    return 2;
  }
  PrintUsage();
  return 0;
}

// Entry point of the vorda program.
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void PrintUsage() {
  std::printf(
      "Usage: vorda [OPTION]...\n"
      "The kernel and player of the Vorda game-making environment.\n"
      "\n"
      "Options:\n"
      "  --version   print the version and exit\n"
      "  --help      print this help and exit\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vorda %s\n", VORDA_VERSION);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintUsage();
      return 0;
    }
    std::fprintf(stderr, "vorda: unknown option '%s'\n", argv[i]);
    std::fprintf(stderr, "Try 'vorda --help'.\n");
    return 2;
  }
  PrintUsage();
  return 0;
}

// "vorda sound TOOL ...": the synthesizer's tools at the command line, each
// named by the first argument. "vorda sound mml FILE.mml -o FILE.sdz"
// compiles music written in the music language (docs/music.md) into a
// music file; its errors are printed as FILE:LINE:COLUMN: message.
// "vorda sound render FILE.sdz --seconds S -o OUT.wav" plays a music file
// through the kernel's synthesizer, without a sound device, into a WAV file
// (the same samples on every machine).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/console.h"
#include "resources/file_replacement.h"
#include "resources/paths.h"
#include "resources/program_folder.h"
#include "sound/mml/mml_compiler.h"
#include "sound/offline_render.h"

namespace vorda::app {
namespace {

int RunMml(std::span<char*> args);
int RunRender(std::span<char*> args);

struct SoundTool {
  std::string_view name;
  std::string_view usage;  // the whole line after "vorda sound"
  int (*run)(std::span<char*> args);
};

// The tools, in the order the usage text lists them.
constexpr SoundTool kSoundTools[] = {
    {"mml", "mml FILE.mml -o FILE.sdz", RunMml},
    {"render", "render FILE.sdz [--seconds S] [--kernel DIR] -o OUT.wav", RunRender},
};

void PrintSoundUsage() {
  for (const SoundTool& tool : kSoundTools)
    std::fprintf(stderr, "Usage: vorda sound %.*s\n", static_cast<int>(tool.usage.size()), tool.usage.data());
}

// Compile errors: 1. Wrong arguments, a source that cannot be read, an
// output that cannot be written: 2 (nothing is written then).
int RunMml(std::span<char*> args) {
  std::string source, output;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-o" && i + 1 < args.size() && output.empty()) {
      output = args[++i];
    } else if (!arg.empty() && arg[0] != '-' && source.empty()) {
      source = arg;
    } else {
      PrintSoundUsage();
      return 2;
    }
  }
  if (source.empty() || output.empty()) {
    PrintSoundUsage();
    return 2;
  }
  std::optional<std::string> text = ReadSourceArgument("sound mml", source);
  if (!text) return 2;

  std::vector<uint8_t> music;
  std::vector<MmlDiagnostic> diagnostics;
  if (!CompileMml(*text, music, diagnostics)) {
    for (const MmlDiagnostic& d : diagnostics)
      std::fprintf(stderr, "%s:%d:%d: %s\n", source.c_str(), d.line, d.column, d.message.c_str());
    return 1;
  }
  std::string failure;
  const std::string_view bytes(reinterpret_cast<const char*>(music.data()), music.size());
  if (!ReplaceFileContent(ToKernelPath(output), bytes, &failure)) {
    PrintUtf8(stderr, "vorda sound mml: " + failure + "\n");
    return 2;
  }
  return 0;
}

// Bad arguments, a music file that cannot be read, an output that cannot be
// written: 2. A missing kernel: 1.
int RunRender(std::span<char*> args) {
  std::string music, output, kernel;
  double seconds = 30;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-o" && i + 1 < args.size() && output.empty()) {
      output = args[++i];
    } else if (arg == "--kernel" && i + 1 < args.size()) {
      kernel = args[++i];
    } else if (arg == "--seconds" && i + 1 < args.size()) {
      char* end = nullptr;
      seconds = std::strtod(args[++i], &end);
      if (*end != '\0' || !(seconds > 0) || seconds > kMaxRenderSeconds) {
        std::fprintf(stderr, "vorda sound render: --seconds takes a number above 0 and up to %g\n", kMaxRenderSeconds);
        return 2;
      }
    } else if (!arg.empty() && arg[0] != '-' && music.empty()) {
      music = arg;
    } else {
      PrintSoundUsage();
      return 2;
    }
  }
  if (music.empty() || output.empty()) {
    PrintSoundUsage();
    return 2;
  }
  ProgramFolderSearch search = FindProgramFolder(kernel);
  if (!search.folder) {
    std::fprintf(stderr, "vorda: %s\n", NoKernelMessage(search).c_str());
    return 1;
  }
  std::optional<std::string> found = platform::FindPathIgnoringCase(music);
  if (!found) {
    std::fprintf(stderr, "vorda sound render: '%s' is not found.\n", music.c_str());
    return 2;
  }
  std::vector<int16_t> samples;
  std::string failure;
  const std::string waveTable = (std::filesystem::path(*search.folder) / "kernel" / "tones.wdt").string();
  if (!RenderMusicFile(*found, seconds, waveTable, samples, &failure) ||
      !WriteWavFile(output, samples, &failure)) {
    PrintUtf8(stderr, "vorda sound render: " + failure + "\n");
    return 2;
  }
  return 0;
}

}  // namespace

int RunSound(std::span<char*> args) {
  if (!args.empty()) {
    for (const SoundTool& tool : kSoundTools)
      if (tool.name == args[0]) return tool.run(args.subspan(1));
    std::fprintf(stderr, "vorda sound: unknown tool '%s'\n", args[0]);
  }
  PrintSoundUsage();
  return 2;
}

}  // namespace vorda::app

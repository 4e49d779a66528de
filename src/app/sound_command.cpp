// "vorda sound TOOL ...": the synthesizer's tools at the command line (the
// tools are listed in commands.cpp). "vorda sound mml FILE.mml -o FILE.sdz"
// compiles music written in the music language (docs/music.md) into a
// music file; its errors are printed as FILE:LINE:COLUMN: message.
// "vorda sound render FILE.sdz --seconds S -o OUT.wav" plays a music file
// through the kernel's synthesizer, without a sound device, into a WAV file
// (the same samples on every machine).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/console.h"
#include "app/kernel_options.h"
#include "resources/file_replacement.h"
#include "resources/paths.h"
#include "sound/mml/mml_compiler.h"
#include "sound/offline_render.h"

namespace vorda::app {

// Compile errors, a source that cannot be read, an output that cannot be
// written: 1 (nothing is written then). A wrong command line: 2.
int RunMml(const Arguments& args) {
  if (args.Operands().size() != 1) return args.UsageError("one FILE.mml to compile");
  if (!args.Has("-o")) return args.UsageError("where to write the music? -o FILE.sdz is missing");
  const std::string& source = args.Operands().front();
  const std::string output = args.PathFromHere("-o");
  std::optional<std::string> text = ReadSourceArgument("sound mml", source);
  if (!text) return kExitFailed;

  std::vector<uint8_t> music;
  std::vector<MmlDiagnostic> diagnostics;
  if (!CompileMml(*text, music, diagnostics)) {
    PrintMmlErrors(source, diagnostics);
    return kExitFailed;
  }
  std::string failure;
  const std::string_view bytes(reinterpret_cast<const char*>(music.data()), music.size());
  if (!ReplaceFileContent(ToKernelPath(output), bytes, &failure)) {
    PrintUtf8(stderr, "vorda sound mml: " + failure + "\n");
    return kExitFailed;
  }
  return kExitOk;
}

// A music file that cannot be read, an output that cannot be written, a
// missing kernel: 1. A wrong command line: 2.
int RunRender(const Arguments& args) {
  if (args.Operands().size() != 1) return args.UsageError("one FILE.sdz to play");
  if (!args.Has("-o")) return args.UsageError("where to write the sound? -o OUT.wav is missing");
  const std::string& music = args.Operands().front();
  const double seconds = args.Number("--seconds", 30);
  std::optional<std::string> kernelFolder = FindKernelFolder(args);
  if (!kernelFolder) return kExitFailed;
  std::optional<std::string> found = platform::FindPathIgnoringCase(NamedFromHere(music).Native());
  if (!found) {
    std::fprintf(stderr, "vorda sound render: '%s' is not found.\n", TypedPathShown(music).c_str());
    return kExitFailed;
  }
  std::vector<int16_t> samples;
  std::string failure;
  const std::string waveTable = (std::filesystem::path(*kernelFolder) / "kernel" / "tones.wdt").string();
  if (!RenderMusicFile(*found, seconds, waveTable, samples, &failure) ||
      !WriteWavFile(args.PathFromHere("-o"), samples, &failure)) {
    PrintUtf8(stderr, "vorda sound render: " + failure + "\n");
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace vorda::app

// "vorda new NAME": makes a new game from the template in the kernel
// (kernel/templates/game), so a game maker starts from something that plays:
// every file of the template is copied, the project's title becomes the
// folder's name, and every tune in the music language (.mml) is compiled
// into a music file beside it (.sdz). The files are all made in memory
// first, so a template that cannot be read writes nothing; a write that fails
// part way removes what was made.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/console.h"
#include "app/kernel_options.h"
#include "platform/file_system.h"
#include "resources/file_replacement.h"
#include "resources/sgml.h"
#include "sound/mml/mml_compiler.h"

namespace vorda::app {
namespace {

namespace fs = std::filesystem;

// The project file of the template holds this where the game's title goes.
constexpr std::string_view kProjectFile = "default.vordaprj";
constexpr std::string_view kTitlePlaceholder = "@TITLE@";

struct GameFile {
  fs::path name;  // relative to the game's folder
  std::string content;
};

// The title of a game in `folder`: the folder's own name, as the user wrote
// it ("games/mygame/" is "mygame").
std::string TitleOf(const fs::path& folder) {
  std::error_code ec;
  fs::path normal = fs::absolute(folder, ec).lexically_normal();
  if (normal.filename().empty()) normal = normal.parent_path();
  return normal.filename().string();
}

// The name as the user would type it again in a shell: quoted when it holds
// anything beyond letters, digits and "_-./+".
std::string ShellWord(const std::string& name) {
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || std::string_view("_-./+").find(static_cast<char>(c)) != std::string_view::npos;
  });
  if (plain) return name;
  std::string quoted = "'";
  for (char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void Fill(std::string& text, std::string_view placeholder, std::string_view value) {
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

// Every file of the new game, or nothing after saying what went wrong.
std::optional<std::vector<GameFile>> MakeGameFiles(const fs::path& templateFolder, const std::string& title) {
  std::error_code ec;
  std::vector<fs::path> names;
  for (auto it = fs::recursive_directory_iterator(templateFolder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().lexically_relative(templateFolder));
  if (ec || names.empty()) {
    std::fprintf(stderr, "vorda new: the game template '%s' cannot be read.\n", templateFolder.c_str());
    return std::nullopt;
  }
  std::sort(names.begin(), names.end());
  std::vector<GameFile> files;
  for (const fs::path& name : names) {
    const fs::path source = templateFolder / name;
    platform::FileContent read = platform::ReadFile(source.string());
    if (!read.text) {
      std::fprintf(stderr, "vorda new: '%s'%s\n", source.c_str(), platform::ReadFailureText(read.failure).c_str());
      return std::nullopt;
    }
    if (name == kProjectFile) Fill(*read.text, kTitlePlaceholder, EscapeTagValue(title));
    if (name.extension() == ".mml") {
      std::vector<uint8_t> music;
      std::vector<MmlDiagnostic> diagnostics;
      if (!CompileMml(*read.text, music, diagnostics)) {
        PrintMmlErrors(source.string(), diagnostics);
        return std::nullopt;
      }
      fs::path compiled = name;
      files.push_back({compiled.replace_extension(".sdz"), std::string(music.begin(), music.end())});
    }
    files.push_back({name, std::move(*read.text)});
  }
  return files;
}

// Writes the files into `folder`; on a failure removes everything in it
// (it was empty) and the folder itself when `madeFolder`.
bool WriteGameFiles(const fs::path& folder, bool madeFolder, const std::vector<GameFile>& files) {
  for (const GameFile& file : files) {
    const fs::path target = folder / file.name;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    std::string failure;
    if (!ec && ReplaceNativeFileContent(target.string(), file.content, &failure)) continue;
    // The failure names the native path, which is already the terminal's text.
    std::fprintf(stderr, "vorda new: %s\n", (ec ? target.parent_path().string() + ": " + ec.message() : failure).c_str());
    if (madeFolder) {
      fs::remove_all(folder, ec);
    } else {
      for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
    }
    return false;
  }
  return true;
}

}  // namespace

int RunNew(const Arguments& args) {
  if (args.Operands().size() != 1) return args.UsageError("one NAME: the folder to make the game in");
  // The name as the user typed it ('/' or '\\'), shown in the platform's form.
  const std::string name = TypedPathShown(args.Operands().front());
  const fs::path folder(NamedFromHere(name).Native());
  std::error_code ec;
  const bool exists = fs::exists(folder, ec);
  if (exists && !fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "vorda new: '%s' is a file; give a new name or an empty folder.\n", name.c_str());
    return kExitFailed;
  }
  if (exists && !fs::is_empty(folder, ec)) {
    std::fprintf(stderr, "vorda new: '%s' is not empty; give a new name or an empty folder.\n", name.c_str());
    return kExitFailed;
  }
  std::optional<std::string> kernelFolder = FindKernelFolder(args);
  if (!kernelFolder) return kExitFailed;
  const std::string title = TitleOf(name);
  std::optional<std::vector<GameFile>> files =
      MakeGameFiles(fs::path(*kernelFolder) / "kernel" / "templates" / "game", title);
  if (!files) return kExitFailed;
  if (!exists && !fs::create_directories(folder, ec)) {
    std::fprintf(stderr, "vorda new: '%s' cannot be made: %s\n", name.c_str(), ec.message().c_str());
    return kExitFailed;
  }
  if (!WriteGameFiles(folder, !exists, *files)) return kExitFailed;
  std::printf(
      "Made the game \"%s\" in %s.\n"
      "Play it:  vorda play %s\n"
      "%s tells what each of its files does.\n",
      title.c_str(), name.c_str(), ShellWord(name).c_str(), (fs::path(name) / "README.txt").c_str());
  return kExitOk;
}

}  // namespace vorda::app

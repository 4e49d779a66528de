// Where a path meets the file system. Games are written on file systems that
// ignore letter case, so a component that does not exist as spelled is looked
// up among its directory's entries ignoring ASCII case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorda::platform {

// Resolves a native path ('/' separators). Each component that does not exist
// as spelled is replaced by the first directory entry equal to it ignoring
// ASCII case. Answers the resolved path when the whole path exists, nothing
// otherwise.
std::optional<std::string> FindPathIgnoringCase(const std::string& nativePath);

// Like FindPathIgnoringCase, but when the path does not exist answers it with
// every existing leading component resolved and the rest as spelled: the path
// under which a new file should be created.
std::string ResolvePathIgnoringCase(const std::string& nativePath);

// The largest file read whole: sources, tag files and tables come from
// other people's games, and a file that never ends (a device, a pipe) or
// that is far larger than any of them must not take the machine's memory.
inline constexpr uint64_t kMaxWholeFileBytes = uint64_t(64) << 20;

// Why a file was not read.
enum class ReadFailure : uint8_t { None, Missing, NotAFile, TooLarge, Unreadable };

struct FileContent {
  std::optional<std::string> text;  // set when the file was read
  ReadFailure failure = ReadFailure::None;
};

// Reads a whole regular file of at most `maxBytes` (symbolic links are
// followed). A folder, a device or a pipe is NotAFile.
FileContent ReadFile(const std::string& nativePath, uint64_t maxBytes = kMaxWholeFileBytes);

// The same, answering only the text: nothing when it was not read.
std::optional<std::string> ReadWholeFile(const std::string& nativePath);

// How a failure reads after a file's name: " is not found.", " is not a
// file.", " is too large (more than 64 MiB).", " cannot be read.".
std::string ReadFailureText(ReadFailure failure, uint64_t maxBytes = kMaxWholeFileBytes);

// The folder that holds the running program.
std::string ProgramDirectory();

}  // namespace vorda::platform

// Noticing each rewrite of the signal file by polling it. A rewrite shows in
// the file's identity and times (vorda writes a new file beside it and
// renames it over the old one, so even the same command written twice is a
// new file), and in its text, which is compared too: two rewrites in quick
// succession can share a size and a modification time.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace vorda::midi_player {

// What identifies one version of the file: which file it is (a rename
// brings a new one), its size and its times.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  bool operator==(const FileStamp& other) const;
};

class SignalFileWatch {
 public:
  explicit SignalFileWatch(std::string path);

  // The file's text when it has been written since the last call, nothing
  // otherwise. The first call answers the text of a file that exists
  // already: vorda removes the old file before it starts the player, so a
  // file found at the start was written for this player. A file that
  // disappears is no command, and one that cannot be read is tried again on
  // the next call.
  std::optional<std::string> TakeChange();

  // The rule TakeChange applies to what it read: the text when the stamp or
  // the text differ from the last version seen. Times only move on a clock
  // tick on many file systems (seconds on some), so two quick rewrites can
  // share every stamp field but the text.
  std::optional<std::string> Notice(const FileStamp& stamp, std::string text);
  // The file was not there.
  void NoticeMissing();

 private:
  std::string path_;
  FileStamp lastStamp_;
  std::string lastText_;
};

// The largest signal file read: a letter and a file name need far less.
inline constexpr size_t kMaxSignalFileBytes = 64 * 1024;

}  // namespace vorda::midi_player

#include "midi_player/signal_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vorda::midi_player {
namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool FileStamp::operator==(const FileStamp& other) const {
  if (exists != other.exists) return false;
  if (!exists) return true;
  return device == other.device && inode == other.inode && size == other.size &&
         SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

SignalFileWatch::SignalFileWatch(std::string path) : path_(std::move(path)) {}

std::optional<std::string> SignalFileWatch::TakeChange() {
  // The stamp and the text come from one open file, so a rewrite between
  // looking and reading cannot pair one file's stamp with another's text.
  // O_NONBLOCK: a fifo put in the file's place must not hang the player.
  FileDescriptor file(open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) NoticeMissing();
    return std::nullopt;
  }
  struct stat info {};
  if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified = info.st_mtim;
  stamp.changed = info.st_ctim;

  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
    if (text.size() > kMaxSignalFileBytes) return std::nullopt;
  }
  return Notice(stamp, std::move(text));
}

std::optional<std::string> SignalFileWatch::Notice(const FileStamp& stamp, std::string text) {
  if (stamp == lastStamp_ && text == lastText_) return std::nullopt;
  lastStamp_ = stamp;
  lastText_ = text;
  return text;
}

void SignalFileWatch::NoticeMissing() {
  lastStamp_ = FileStamp{};
  lastText_.clear();
}

}  // namespace vorda::midi_player

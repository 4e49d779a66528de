// Small buffered streams over the C library's file streams, for the files
// scripts read and write (the page's "files" folder, memory cards).
//
// A stream owns its file stream and closes it when freed. Writing goes
// through a 4096-byte buffer that is written out when full; reading fills
// a 4096-byte buffer and refills it as it is used up.
//
// TFileWriter never writes into the file it names: it writes a new file
// beside it, and only Close() renames that over the old one once every byte
// is written. A writer freed without Close() (the game stopped mid-save, a
// write that failed) removes its new file, so the old one stays exactly as
// it was, and a save is replaced whole or not at all.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "runtime/native_object.h"

namespace vorda {

class TBufferedStream : public NativeObject {
 public:
  static constexpr size_t kBufferSize = 4096;

  explicit TBufferedStream(std::FILE* file) : file_(file) {}
  ~TBufferedStream() override;
  const char* KindName() const override { return "TBufferedStream"; }

  // Appends the bytes to the buffer, writing the buffer out whenever it is
  // full before the next byte; does nothing without a file stream.
  void Write(std::string_view bytes);
  // Closes the file stream (what the buffer holds is not written).
  virtual void Close();
  bool IsOpen() const { return file_ != nullptr; }

 protected:
  // Writes the buffer out and empties it; false when the file refused.
  bool WriteOut();

  std::FILE* file_;
  std::array<char, kBufferSize> buffer_{};
  size_t count_ = 0;  // bytes held (writing) or filled (reading)
  bool failed_ = false;  // a write to the file failed
};

class TBufferedOutputStream : public TBufferedStream {
 public:
  using TBufferedStream::TBufferedStream;
  // Closes, writing out the buffer first.
  ~TBufferedOutputStream() override;
  const char* KindName() const override { return "TBufferedOutputStream"; }
  void Close() override;
};

class TBufferedInputStream : public TBufferedStream {
 public:
  // Fills the buffer with up to 4096 bytes at once.
  explicit TBufferedInputStream(std::FILE* file);
  const char* KindName() const override { return "TBufferedInputStream"; }

  // Copies up to `n` bytes into `into`, stopping early at the end of the
  // file; answers how many were copied (0 at the end or without a file).
  size_t Read(char* into, size_t n);
  // The next byte (0 to 255), or -1 at the end.
  int ReadByte();
  // True when no unread byte is left, even after filling the buffer again.
  bool AtEnd();

 private:
  bool Refill();
  size_t position_ = 0;
};

// Reads a file from its first byte; not open when the file could not be.
class TFileReader : public TBufferedInputStream {
 public:
  explicit TFileReader(const std::string& nativePath);
  const char* KindName() const override { return "TFileReader"; }
};

// Writes a file whole: the bytes go into a new file beside `nativePath`
// (created afresh, never through an existing name or link), renamed over
// the target by Close(). Not open when the new file could not be made.
class TFileWriter : public TBufferedOutputStream {
 public:
  explicit TFileWriter(const std::string& nativePath);
  // Without Close(): the new file is removed and the target left as it was.
  ~TFileWriter() override;
  const char* KindName() const override { return "TFileWriter"; }

  // Writes out the buffer and puts the new file in the target's place.
  void Close() override;
  // Whether Close() replaced the target (false before it, or when a write
  // or the rename failed; the target is then as it was).
  bool Replaced() const { return replaced_; }
  const std::string& Target() const { return target_; }

 private:
  void Abandon();
  std::string target_, fresh_;
  bool replaced_ = false;
};

}  // namespace vorda

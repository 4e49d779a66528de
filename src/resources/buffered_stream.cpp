#include "resources/buffered_stream.h"

#include <unistd.h>

#include <filesystem>

namespace vorda {

namespace fs = std::filesystem;

// ---- TBufferedStream ----

TBufferedStream::~TBufferedStream() { TBufferedStream::Close(); }

void TBufferedStream::Write(std::string_view bytes) {
  if (!file_) return;
  for (char byte : bytes) {
    if (count_ == kBufferSize) WriteOut();
    buffer_[count_++] = byte;
  }
}

void TBufferedStream::Close() {
  if (!file_) return;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
}

bool TBufferedStream::WriteOut() {
  if (file_ && count_ > 0 && std::fwrite(buffer_.data(), 1, count_, file_) != count_) failed_ = true;
  count_ = 0;
  return !failed_;
}

// ---- TBufferedOutputStream ----

TBufferedOutputStream::~TBufferedOutputStream() { TBufferedOutputStream::Close(); }

void TBufferedOutputStream::Close() {
  WriteOut();
  TBufferedStream::Close();
}

// ---- TBufferedInputStream ----

TBufferedInputStream::TBufferedInputStream(std::FILE* file) : TBufferedStream(file) { Refill(); }

bool TBufferedInputStream::Refill() {
  position_ = 0;
  count_ = file_ ? std::fread(buffer_.data(), 1, kBufferSize, file_) : 0;
  return count_ > 0;
}

int TBufferedInputStream::ReadByte() {
  if (position_ == count_ && !Refill()) return -1;
  return static_cast<unsigned char>(buffer_[position_++]);
}

size_t TBufferedInputStream::Read(char* into, size_t n) {
  size_t copied = 0;
  for (; copied < n; ++copied) {
    int byte = ReadByte();
    if (byte < 0) break;
    into[copied] = static_cast<char>(byte);
  }
  return copied;
}

bool TBufferedInputStream::AtEnd() { return position_ == count_ && !Refill(); }

// ---- TFileReader ----

TFileReader::TFileReader(const std::string& nativePath)
    : TBufferedInputStream(std::fopen(nativePath.c_str(), "rb")) {}

// ---- TFileWriter ----

namespace {

// The new file beside the target: named after this process and the
// stream's handle, so that no two live writers share one, and made with
// "x" (exclusive), so that it is always a new file and never a link
// someone left there.
std::FILE* OpenFresh(const std::string& target, Handle handle, std::string& fresh) {
  fresh = target + ".vorda-saving-" + std::to_string(::getpid()) + "-" + std::to_string(handle);
  std::error_code ec;
  fs::remove(fresh, ec);  // one a crashed run of this same process id left
  return std::fopen(fresh.c_str(), "wbx");
}

}  // namespace

TFileWriter::TFileWriter(const std::string& nativePath) : TBufferedOutputStream(nullptr), target_(nativePath) {
  file_ = OpenFresh(target_, GetHandle(), fresh_);
  if (!file_) fresh_.clear();
}

TFileWriter::~TFileWriter() { Abandon(); }

void TFileWriter::Abandon() {
  TBufferedStream::Close();
  count_ = 0;
  std::error_code ec;
  if (!fresh_.empty()) fs::remove(fresh_, ec);
  fresh_.clear();
}

void TFileWriter::Close() {
  if (!file_) return;
  WriteOut();
  if (std::fflush(file_) != 0) failed_ = true;
  TBufferedStream::Close();
  std::error_code ec;
  if (!failed_) {
    // The new file takes over the old one's permissions.
    if (fs::exists(target_, ec)) fs::permissions(fresh_, fs::status(target_, ec).permissions(), ec);
    fs::rename(fresh_, target_, ec);
    replaced_ = !ec;
  }
  if (!replaced_) fs::remove(fresh_, ec);
  fresh_.clear();
}

}  // namespace vorda

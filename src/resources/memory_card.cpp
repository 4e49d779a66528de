/*
 * Opens memory-card files for reading or writing. A shared helper opens the file, reads up to its
 * first 96 bytes and judges them with IsAccessibleHeader. The reading opener keeps that stream,
 * which already sits past the header. The writing opener only goes on if the file could be opened
 * for reading, then swaps in a writer that starts with the header. Map files get past a refused
 * header in both cases.
 */
#include "resources/memory_card.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tools/report/system_log.h"

namespace vorda {
namespace {

constexpr std::string_view kAcceptedPrefix = "VORDA_ACCESSIBLE_FILE";

bool IsMapFile(const std::string& nativePath) { return std::filesystem::path(nativePath).extension() == ".map"; }

// Opens the file and reads its header; the stream is left after it.
CardOpening OpenAndReadHeader(const std::string& nativePath, bool& accepted) {
  CardOpening opening;
  // Cleared so that strerror below reports this open's failure rather than a leftover errno;
  // ENOENT stands in when the reader set none.
  errno = 0;
  auto reader = std::make_unique<TFileReader>(nativePath);
  if (!reader->IsOpen()) {
    opening.openError = std::strerror(errno ? errno : ENOENT);
    return opening;
  }
  // Sized to the 96-byte header; a shorter file yields fewer bytes, and only the `read` bytes are
  // judged.
  char header[kAccessibleHeader.size()];
  size_t read = reader->Read(header, sizeof header);
  accepted = IsAccessibleHeader(std::string_view(header, read));
  if (!accepted) tools::PrintLine("warning: not a vorda accessible");
  opening.stream = std::move(reader);
  return opening;
}

}  // namespace

// For example, the prefix followed by a zero byte is accepted, while a zero byte inside the first
// 21 characters cuts the text short and it is refused.
bool IsAccessibleHeader(std::string_view firstBytes) {
  firstBytes = firstBytes.substr(0, kAccessibleHeader.size());
  // Read as a zero-terminated text: a zero byte ends it.
  firstBytes = firstBytes.substr(0, firstBytes.find('\0'));
  return firstBytes.starts_with(kAcceptedPrefix);
}

CardOpening OpenCardForReading(const std::string& nativePath) {
  bool accepted = false;
  CardOpening opening = OpenAndReadHeader(nativePath, accepted);
  // An accepted card is returned positioned after its header; a failed open is returned with its
  // openError and no stream.
  if (!opening.stream || accepted) return opening;
  opening.stream.reset();
  if (!IsMapFile(nativePath)) {
    tools::PrintLine("not a valid file. read aborted");
    return opening;
  }
  // Reopened because the header bytes were already consumed; a map file is read from byte 0.
  opening.stream = std::make_unique<TFileReader>(nativePath);
  if (!opening.stream->IsOpen()) {
    opening.stream.reset();
    opening.openError = std::strerror(errno ? errno : ENOENT);
  }
  return opening;
}

CardOpening OpenCardForWriting(const std::string& nativePath) {
  bool accepted = false;
  CardOpening opening = OpenAndReadHeader(nativePath, accepted);
  // A file that cannot be opened for reading is refused for writing too, so no new card is ever
  // created here.
  if (!opening.stream) return opening;
  opening.stream.reset();
  if (!accepted && !IsMapFile(nativePath)) {
    tools::PrintLine("not a valid file. not wrote");
    return opening;
  }
  errno = 0;
  auto writer = std::make_unique<TFileWriter>(nativePath);
  if (!writer->IsOpen()) {
    opening.openError = std::strerror(errno ? errno : EACCES);
    return opening;
  }
  // Written first so the rewritten file, map files included, passes IsAccessibleHeader when next
  // opened.
  writer->Write(kAccessibleHeader);
  opening.stream = std::move(writer);
  return opening;
}

}  // namespace vorda

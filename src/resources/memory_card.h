// Memory cards: files of save data that scripts read and write as bytes and
// 32-bit integers (little-endian, no framing) through ResourceReader and
// ResourceWriter. A card begins with a fixed 96-byte header, three lines of
// 30 characters each ended by CR LF; a file is accepted as a card when its
// first 96 bytes, read as a zero-terminated text, begin with
// "VORDA_ACCESSIBLE_FILE". Map files (".map") are the one exception: they
// are read from their first byte, and written with the header put first.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "resources/buffered_stream.h"

namespace vorda {

inline constexpr std::string_view kAccessibleHeader =
    "VORDA_ACCESSIBLE_FILE_0001____\r\n"
    "READABLE_WRITEABLE____________\r\n"
    "MEMORYCARD_0001_______________\r\n";
static_assert(kAccessibleHeader.size() == 96);

// Whether the first bytes of a file (up to 96) make it a card.
bool IsAccessibleHeader(std::string_view firstBytes);

// What opening a card came to: the stream, or the reason there is none.
// `openError` is set when the file could not be opened at all (the
// operating system's reason); a refused header leaves it empty, its lines
// printed to the system log.
struct CardOpening {
  std::unique_ptr<TBufferedStream> stream;
  std::string openError;
};

// A reader placed after the header (at the first byte of a map file).
CardOpening OpenCardForReading(const std::string& nativePath);
// A writer that replaces the card whole when closed, the header already
// written. The card must exist and be accepted (or be a map file).
CardOpening OpenCardForWriting(const std::string& nativePath);

}  // namespace vorda

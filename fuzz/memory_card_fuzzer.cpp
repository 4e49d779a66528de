// Feeds arbitrary bytes to the memory-card reader as the content of a card
// file (named ".dat" or ".map" by the input's length): the header check,
// then bytes and four-byte integers read to the end, and the card written
// anew from what was read. Nothing may crash or read outside the buffers;
// an accepted card must yield exactly the bytes after its header, a map
// file all of its bytes, and a rewritten card the header and those bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "resources/memory_card.h"
#include "platform/active_context.h"
#include "tools/report/report_context.h"
#include "tools/report/system_log.h"

namespace {

std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The log's lines go nowhere: only the reporting layer is needed.
  static bool quiet = [] {
    static vorda::tools::ReportContext report;
    vorda::ActiveContext<vorda::tools::ReportContext>::Swap(&report);
    vorda::tools::SetLogSink({[](std::string_view) {}, [](std::string_view) {}, [](std::string_view) {}});
    return true;
  }();
  (void)quiet;
  static const std::string folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("vorda-card-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool isMap = size % 2 == 1;
  const std::string path = folder + (isMap ? "/card.map" : "/card.dat");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

  const bool accepted = vorda::IsAccessibleHeader(bytes);
  std::string expected = accepted ? (size > 96 ? bytes.substr(96) : "") : isMap ? bytes : "";
  vorda::CardOpening reading = vorda::OpenCardForReading(path);
  if (!reading.openError.empty()) std::abort();
  auto* reader = dynamic_cast<vorda::TBufferedInputStream*>(reading.stream.get());
  if ((reader != nullptr) != (accepted || isMap)) std::abort();

  std::string read;
  if (reader) {
    // Integers and bytes in turns the input chooses.
    for (size_t turn = 0; !reader->AtEnd(); ++turn) {
      if (bytes[turn % size] & 1) {
        char four[4];
        read.append(four, reader->Read(four, 4));
      } else {
        int byte = reader->ReadByte();
        if (byte < 0 || byte > 255) std::abort();
        read += static_cast<char>(byte);
      }
    }
    if (reader->ReadByte() != -1 || read != expected) std::abort();
  }

  vorda::CardOpening writing = vorda::OpenCardForWriting(path);
  auto* writer = dynamic_cast<vorda::TFileWriter*>(writing.stream.get());
  if ((writer != nullptr) != (accepted || isMap)) std::abort();
  if (writer) {
    writer->Write(read);
    writer->Close();
    if (!writer->Replaced() || Content(path) != std::string(vorda::kAccessibleHeader) + read) std::abort();
  } else if (Content(path) != bytes) {
    std::abort();  // a refused card is left as it was
  }
  return 0;
}

// Feeds arbitrary bytes to the image loader: as they are, and behind a PNG
// signature or "BM" (the first byte chooses which), so that every input
// reaches one of the two decoders. Loading may fail with an error text, and
// must never crash, hang or read outside the bytes; an image it answers
// must have as many pixels as its size says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "device/image_file.h"

namespace {

void Load(const std::string& bytes) {
  std::string error;
  const auto image = vorda::device::LoadImageBytes(bytes.data(), bytes.size(), &error);
  if (image ? image->pixels.size() != size_t(image->width) * size_t(image->height) || image->width <= 0 : error.empty())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exact copies, so that reading past the end is caught.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Load(bytes);
  if (size > 0) {
    static const std::string kPngSignature("\x89PNG\r\n\x1A\n", 8);
    Load((data[0] & 1 ? kPngSignature : std::string("BM")) + bytes.substr(1));
  }
  return 0;
}

// Feeds arbitrary bytes to the resource-file reader and the tag-text reader,
// and writes back what they read. Neither may crash, hang or read outside
// its text; the tag-text reader may only fail with its "Tag Error".
#include <cstddef>
#include <cstdint>
#include <string>

#include "resources/tag_reader.h"
#include "resources/tag_text_reader.h"
#include "tools/report/system_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    vorda::tools::SetLogSink({[](std::string_view) {}, [](std::string_view) {}, [](std::string_view) {}});
    return true;
  }();
  (void)quiet;
  // A copy of exactly `size` bytes, so that reading past it is caught.
  std::string text(reinterpret_cast<const char*>(data), size);

  size_t position = 0;
  for (int elements = 0; elements < 64; ++elements) {
    size_t before = position;
    auto node = vorda::ReadTagElement(text, position);
    if (!node) break;
    vorda::WriteSGML(*node, "");
    if (position == before) break;
  }

  position = 0;
  try {
    for (int nodes = 0; nodes < 64 && position < text.size(); ++nodes) {
      auto node = vorda::ReadTagText(text, position);
      vorda::WriteSGML(*node, " ");
    }
  } catch (const vorda::ETagError&) {
  }
  return 0;
}

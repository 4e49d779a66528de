// An error placed in a file: what went wrong and where. Loaders and
// compilers that can either report an error or hand it to a caller who
// lists errors (`vorda check`) describe it with this.
#pragma once

#include <cstdint>
#include <string>

namespace vorda {

struct PlacedError {
  std::string file;     // kernel path of the file at fault, or "" when unknown
  int32_t offset = -1;  // byte offset in the file's text, or -1 for the file as a whole
  std::string text;     // the message, without the file's name
};

}  // namespace vorda

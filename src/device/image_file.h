// Reading and writing image files (BMP and PNG, through SDL2_image): an
// image is its size and its pixels as 0x00RRGGBB, row-major, whatever the
// file's depth or colour type. A file that is missing, damaged, cut short
// or not an image gives an error text and no image; never a crash.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorda::device {

struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};

// The image in a file (native path), or nothing with `error` set.
std::optional<Image> LoadImageFile(const std::string& nativePath, std::string* error = nullptr);
// The same from bytes in memory; the kind (PNG or BMP) is told by the
// first bytes.
std::optional<Image> LoadImageBytes(const void* data, size_t size, std::string* error = nullptr);
// Writes a PNG or BMP (chosen by the file name's extension); answers
// whether written.
bool SaveImageFile(const Image& image, const std::string& nativePath, std::string* error = nullptr);
// Writes a BMP whatever the file name says; answers whether written.
bool SaveBmpFile(const Image& image, const std::string& nativePath, std::string* error = nullptr);

}  // namespace vorda::device

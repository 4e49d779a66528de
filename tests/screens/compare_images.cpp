// Compares two image files pixel for pixel; on a difference, says how many
// pixels differ and where the first is, and writes an image of the
// differences (the differing pixels white on black) when a third path is
// given. Exit status 0 when equal, 1 when not, 2 when a file cannot be read.
#include <cstdio>
#include <optional>
#include <string>

#include "device/image_file.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "Usage: compare_images EXPECTED ACTUAL [DIFFERENCES.png]\n");
    return 2;
  }
  std::string error;
  std::optional<vorda::device::Image> expected = vorda::device::LoadImageFile(argv[1], &error);
  if (!expected) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 2;
  }
  std::optional<vorda::device::Image> actual = vorda::device::LoadImageFile(argv[2], &error);
  if (!actual) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 2;
  }
  if (expected->width != actual->width || expected->height != actual->height) {
    std::printf("sizes differ: expected %dx%d, actual %dx%d\n", expected->width, expected->height, actual->width,
                actual->height);
    return 1;
  }
  vorda::device::Image differences{expected->width, expected->height,
                                   std::vector<uint32_t>(expected->pixels.size(), 0)};
  size_t count = 0, first = 0;
  for (size_t i = 0; i < expected->pixels.size(); ++i) {
    if ((expected->pixels[i] & 0xFFFFFF) == (actual->pixels[i] & 0xFFFFFF)) continue;
    if (count++ == 0) first = i;
    differences.pixels[i] = 0xFFFFFF;
  }
  if (count == 0) return 0;
  std::printf("%zu pixels differ; the first at (%zu, %zu): expected %06X, actual %06X\n", count,
              first % expected->width, first / expected->width, expected->pixels[first] & 0xFFFFFF,
              actual->pixels[first] & 0xFFFFFF);
  if (argc > 3) vorda::device::SaveImageFile(differences, argv[3]);
  return 1;
}

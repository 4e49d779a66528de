// BMP and PNG files through SDL2_image. The kind is told by the file's
// first bytes (the PNG signature, or "BM"), not by its name: a sheet named
// .bmp that holds a PNG still loads, and nothing else reaches a decoder.
// Whatever the file stores (palettes of 1 to 8 bits, RLE, 16-bit fields,
// grey, 16 bits a channel, interlacing, an alpha channel or a transparent
// palette entry), the image is each pixel's colour as 0x00RRGGBB: alpha is
// dropped, the colour under it kept.
#include "device/image_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/ascii_case.h"
#include "platform/file_system.h"

namespace vorda::device {

namespace {

// The largest image loaded: a header is only a claim, and one that claims
// a picture of gigabytes must not make us allocate them.
constexpr int64_t kLargestSide = 1 << 15;
constexpr int64_t kLargestPixelCount = int64_t(1) << 26;

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

enum class ImageKind { Unknown, Png, Bmp };

ImageKind KindOf(const uint8_t* bytes, size_t size) {
  if (size >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0)
    return ImageKind::Png;
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return ImageKind::Bmp;
  return ImageKind::Unknown;
}

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t LittleEndian32(const uint8_t* p) {
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
uint16_t LittleEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[1] << 8 | p[0]); }

// The width and height the header claims, when it can be read; a header
// too short to say is left to the decoder to refuse.
bool ClaimedSize(const uint8_t* bytes, size_t size, ImageKind kind, int64_t& width, int64_t& height) {
  if (kind == ImageKind::Png) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (size < 24 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
    width = BigEndian32(bytes + 16);
    height = BigEndian32(bytes + 20);
    return true;
  }
  // File header (14 bytes), then the info header, which starts with its
  // own size: 12 for the old OS/2 form with 16-bit sizes.
  if (size < 26) return false;
  if (LittleEndian32(bytes + 14) == 12) {
    width = LittleEndian16(bytes + 18);
    height = LittleEndian16(bytes + 20);
  } else {
    width = static_cast<int32_t>(LittleEndian32(bytes + 18));
    height = static_cast<int32_t>(LittleEndian32(bytes + 22));  // negative: rows stored top down
  }
  width = width < 0 ? -width : width;
  height = height < 0 ? -height : height;
  return true;
}

// Whether the file holds everything its structure promises. The decoders
// read through a stream whose short reads they do not all notice (the PNG
// reader then reads stale bytes, possibly for ever), so a cut file must be
// refused before it reaches them. A PNG must have every chunk whole up to
// IEND (what follows IEND is ignored); a BMP its whole info header and,
// uncompressed, every row of pixels it claims.
bool Complete(const uint8_t* bytes, size_t size, ImageKind kind, int64_t width, int64_t height) {
  if (kind == ImageKind::Png) {
    for (size_t at = sizeof kPngSignature; size - at >= 12;) {
      const uint32_t length = BigEndian32(bytes + at);
      if (length > size - at - 12) return false;
      if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
      at += 12 + size_t(length);
    }
    return false;
  }
  if (size < 18) return false;
  const uint32_t pixelsAt = LittleEndian32(bytes + 10);
  const uint32_t infoSize = LittleEndian32(bytes + 14);
  if (infoSize < 12 || infoSize > size - 14 || pixelsAt > size) return false;
  const bool core = infoSize == 12;
  if (!core && infoSize < 16) return false;  // no such header
  const uint32_t bits = LittleEndian16(bytes + (core ? 24 : 28));
  const uint32_t compression = core || infoSize < 20 ? 0 : LittleEndian32(bytes + 30);
  const bool rowsOfPixels = compression == 0 || compression == 3 || compression == 6;  // RGB, bit fields
  if (!rowsOfPixels || bits == 0 || bits > 32) return true;  // RLE and the rest: the decoder checks
  const int64_t rowBytes = (width * bits + 31) / 32 * 4;
  return int64_t(size) - int64_t(pixelsAt) >= rowBytes * height;
}

bool ImageLibraryReady() {
  static const bool ready = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  return ready;
}

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

// One channel of a packed pixel widened to 8 bits over the full range
// (the largest value becomes 255), rounded to nearest. SDL's own
// conversions widen 16-bit pixels with small differences between its
// paths; this keeps every loaded colour exact and the same everywhere.
uint32_t WidenChannel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = __builtin_ctz(mask);
  const uint32_t largest = mask >> shift;
  return (((pixel & mask) >> shift) * 255 + largest / 2) / largest;
}

// A surface of 16-bit pixels (5-5-5, 5-6-5 or any bit fields) as 0x00RRGGBB.
Image FromPacked16(SDL_Surface* decoded) {
  Image image;
  image.width = decoded->w;
  image.height = decoded->h;
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  const SDL_PixelFormat& format = *decoded->format;
  SDL_LockSurface(decoded);
  for (int32_t y = 0; y < image.height; ++y) {
    const auto* row = static_cast<const uint8_t*>(decoded->pixels) + static_cast<size_t>(y) * decoded->pitch;
    uint32_t* to = image.pixels.data() + static_cast<size_t>(y) * image.width;
    for (int32_t x = 0; x < image.width; ++x) {
      uint16_t pixel;
      std::memcpy(&pixel, row + 2 * x, 2);
      to[x] = WidenChannel(pixel, format.Rmask) << 16 | WidenChannel(pixel, format.Gmask) << 8 |
              WidenChannel(pixel, format.Bmask);
    }
  }
  SDL_UnlockSurface(decoded);
  return image;
}

// The decoded surface's colours as 0x00RRGGBB.
std::optional<Image> ToImage(SDL_Surface* decoded, std::string* error) {
  if (decoded->format->BytesPerPixel == 2 && decoded->format->palette == nullptr) return FromPacked16(decoded);
  // Copy colours only: no colour key skipping pixels, no blending with
  // alpha, into 32 bits laid out as 0xAARRGGBB.
  SDL_SetColorKey(decoded, SDL_FALSE, 0);
  SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE);
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  if (converted == nullptr) {
    SetError(error, std::string("cannot convert the image: ") + SDL_GetError());
    return std::nullopt;
  }
  Image image;
  image.width = converted->w;
  image.height = converted->h;
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  SDL_LockSurface(converted);
  for (int32_t y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(converted->pixels) +
                                                        static_cast<size_t>(y) * converted->pitch);
    uint32_t* to = image.pixels.data() + static_cast<size_t>(y) * image.width;
    for (int32_t x = 0; x < image.width; ++x) to[x] = row[x] & 0x00FFFFFF;
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return image;
}

}  // namespace

std::optional<Image> LoadImageBytes(const void* data, size_t size, std::string* error) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  const ImageKind kind = KindOf(bytes, size);
  if (kind == ImageKind::Unknown) {
    SetError(error, "not a BMP or PNG image");
    return std::nullopt;
  }
  int64_t width = 0, height = 0;
  if (ClaimedSize(bytes, size, kind, width, height) &&
      (width > kLargestSide || height > kLargestSide || width * height > kLargestPixelCount)) {
    SetError(error, "the image is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
    return std::nullopt;
  }
  if (!Complete(bytes, size, kind, width, height)) {
    SetError(error, kind == ImageKind::Png ? "the PNG image is cut short" : "the BMP image is cut short");
    return std::nullopt;
  }
  if (!ImageLibraryReady()) {
    SetError(error, std::string("cannot start the image library: ") + IMG_GetError());
    return std::nullopt;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
  if (stream == nullptr) {
    SetError(error, std::string("cannot read the image: ") + SDL_GetError());
    return std::nullopt;
  }
  SDL_ClearError();
  SDL_Surface* decoded = kind == ImageKind::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadBMP_RW(stream);
  SDL_RWclose(stream);
  if (decoded == nullptr) {
    const char* why = IMG_GetError();
    SetError(error, std::string(kind == ImageKind::Png ? "damaged PNG image" : "damaged BMP image") +
                        (why != nullptr && *why != '\0' ? std::string(": ") + why : std::string()));
    return std::nullopt;
  }
  std::optional<Image> image = ToImage(decoded, error);
  SDL_FreeSurface(decoded);
  return image;
}

std::optional<Image> LoadImageFile(const std::string& nativePath, std::string* error) {
  const platform::FileContent file = platform::ReadFile(nativePath);
  if (!file.text) {
    SetError(error, nativePath + platform::ReadFailureText(file.failure));
    return std::nullopt;
  }
  std::string why;
  std::optional<Image> image = LoadImageBytes(file.text->data(), file.text->size(), &why);
  if (!image) SetError(error, nativePath + ": " + why);
  return image;
}

namespace {

bool Save(const Image& image, const std::string& nativePath, bool png, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    SetError(error, nativePath + ": the image has no pixels");
    return false;
  }
  if (png && !ImageLibraryReady()) {
    SetError(error, std::string("cannot start the image library: ") + IMG_GetError());
    return false;
  }
  // SDL reads the pixels where they are (it does not write them).
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGB888);
  if (surface == nullptr) {
    SetError(error, nativePath + ": " + SDL_GetError());
    return false;
  }
  const std::string path = platform::ResolvePathIgnoringCase(nativePath);
  const bool written = png ? IMG_SavePNG(surface, path.c_str()) == 0 : SDL_SaveBMP(surface, path.c_str()) == 0;
  if (!written) SetError(error, nativePath + ": " + SDL_GetError());
  SDL_FreeSurface(surface);
  return written;
}

}  // namespace

bool SaveImageFile(const Image& image, const std::string& nativePath, std::string* error) {
  const size_t dot = nativePath.find_last_of("./");
  const std::string extension =
      dot != std::string::npos && nativePath[dot] == '.' ? platform::LowerAscii(nativePath.substr(dot + 1)) : "";
  if (extension != "png" && extension != "bmp") {
    SetError(error, nativePath + ": not a .png or .bmp file name");
    return false;
  }
  return Save(image, nativePath, extension == "png", error);
}

bool SaveBmpFile(const Image& image, const std::string& nativePath, std::string* error) {
  return Save(image, nativePath, false, error);
}

}  // namespace vorda::device

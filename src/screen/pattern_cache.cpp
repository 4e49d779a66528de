#include "screen/pattern_cache.h"

#include "screen/screen_context.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "device/image_file.h"
#include "platform/clock.h"
#include "resources/paths.h"
#include "resources/resource_factory.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

// How far a pixel may be from the background colour and still count as
// background: the sum of the differences of red, green and blue.
constexpr int32_t kBackgroundDistance = 32;

// The sound keeps playing while a sheet is cut: a tick at least this often.
constexpr double kSoundTickMs = 100;

int32_t ColorDistance(uint32_t a, uint32_t b) {
  return std::abs(static_cast<int32_t>(a & 0xFF) - static_cast<int32_t>(b & 0xFF)) +
         std::abs(static_cast<int32_t>((a >> 8) & 0xFF) - static_cast<int32_t>((b >> 8) & 0xFF)) +
         std::abs(static_cast<int32_t>((a >> 16) & 0xFF) - static_cast<int32_t>((b >> 16) & 0xFF));
}

// The background of a sheet: the colour of its top-left pixel, as artists
// leave a margin there. A sheet may also start with a frame at (0, 0): then
// that pixel is a frame's corner, unlike the top-right pixel, which no frame
// may reach, and the top-right pixel gives the background.
uint32_t BackgroundOf(const Surface& surface) {
  uint32_t topLeft = surface.ReadPixel(0, 0), topRight = surface.ReadPixel(surface.Width() - 1, 0);
  return ColorDistance(topLeft, topRight) <= kBackgroundDistance ? topLeft : topRight;
}

// The pixels of a sheet being cut, read as background or not.
class SheetPixels {
 public:
  explicit SheetPixels(const Surface& surface) : surface_(surface), background_(BackgroundOf(surface)) {}
  bool IsBackground(int32_t x, int32_t y) const {
    return ColorDistance(surface_.ReadPixel(x, y), background_) <= kBackgroundDistance;
  }

 private:
  const Surface& surface_;
  uint32_t background_;
};

std::filesystem::file_time_type ModificationTime(const std::string& fileName) {
  std::error_code error;
  auto time = std::filesystem::last_write_time(ToNativePath(fileName), error);
  return error ? std::filesystem::file_time_type::min() : time;
}

// The pattern whose rectangle, grown by one pixel on every side (its
// frame), holds (x, y); nullptr when none does.
const TPatElem* FramedPatternAt(const TPatRects& sheet, int32_t x, int32_t y) {
  for (const TPatElem& element : sheet.elements) {
    const Rect& r = element.rect;
    if (x >= r.left - 1 && x <= r.right && y >= r.top - 1 && y <= r.bottom) return &element;
  }
  return nullptr;
}

void LoadInto(TPatRects& sheet, const std::string& fileName) {
  std::string error;
  std::optional<device::Image> image = device::LoadImageFile(ToNativePath(fileName), &error);
  // The loader's error names the file already.
  if (!image) throw EInOutError(error);
  sheet.surface.SetSize(image->width, image->height);
  if (sheet.surface.Width() > 0 && sheet.surface.Height() > 0)
    std::memcpy(sheet.surface.Pixels(), image->pixels.data(), image->pixels.size() * sizeof(uint32_t));
  sheet.appliedColorKey = TPatRects::kNoColorKey;
}

}  // namespace

TPatCache& PatCache() { return Screen().patternCache; }

TPatRects* TPatCache::MakeAllSpPats(const std::string& fileName) {
  std::filesystem::file_time_type time = ModificationTime(fileName);
  auto cached = sheets_.find(fileName);
  if (cached != sheets_.end() && cached->second->fileTime == time) return cached->second.get();
  // Made whole before it replaces anything: a file that fails to load
  // leaves the cache as it was.
  auto sheet = std::make_unique<TPatRects>();
  sheet->fileTime = time;
  LoadInto(*sheet, fileName);
  Cut(*sheet);
  if (cached == sheets_.end()) return sheets_.emplace(fileName, std::move(sheet)).first->second.get();
  *cached->second = std::move(*sheet);
  return cached->second.get();
}

TPatCache::CachedSheet TPatCache::getWithoutReload(const std::string& fileName) const {
  auto found = sheets_.find(fileName);
  if (found == sheets_.end()) return {};
  return {found->second.get(), found->second->fileTime == ModificationTime(fileName)};
}

bool TPatCache::getPat(TPatRects& sheet, int32_t x0, int32_t y0) const {
  const Surface& surface = sheet.surface;
  SheetPixels pixels(surface);
  const int32_t width = surface.Width(), height = surface.Height();
  // The top border, to the right; a frame may not reach the last column.
  int32_t x = x0;
  while (x < width - 1 && !pixels.IsBackground(x, y0)) ++x;
  if (x >= width - 1) {
    sheet.failure = {x, y0};
    return false;
  }
  const int32_t right = x - 1;
  // The right border, down; nothing may touch it from the right.
  int32_t y = y0;
  while (y < height - 1 && !pixels.IsBackground(right, y)) {
    if (!pixels.IsBackground(right + 1, y)) {
      sheet.failure = {right, y};
      return false;
    }
    ++y;
  }
  const int32_t bottom = y - 1;
  const int32_t insideWidth = right - x0 - 1, insideHeight = bottom - y0 - 1;
  if (insideWidth < 1 || insideHeight < 1) {
    tools::PrintLine("(" + std::to_string(x0) + "," + std::to_string(y0) + ")-(" + std::to_string(insideWidth) + "," +
                     std::to_string(insideHeight) + ")");
    return false;
  }
  sheet.elements.push_back({{x0 + 1, y0 + 1, right, bottom}, surface.ReadPixel(x0, y0)});
  return true;
}

void TPatCache::Cut(TPatRects& sheet) const {
  const Surface& surface = sheet.surface;
  SheetPixels pixels(surface);
  sheet.elements.clear();
  sheet.framed = true;
  RealClock clock;
  double lastTick = clock.NowMs();
  for (int32_t y = 0; y < surface.Height(); ++y) {
    if (soundTick) {
      double now = clock.NowMs();
      if (now - lastTick > kSoundTickMs) {
        soundTick();
        lastTick = now;
      }
    }
    for (int32_t x = 0; x < surface.Width();) {
      if (pixels.IsBackground(x, y)) {
        ++x;
        continue;
      }
      if (const TPatElem* framed = FramedPatternAt(sheet, x, y)) {
        x = framed->rect.right + 1;
        continue;
      }
      if (!getPat(sheet, x, y)) {
        tools::PrintLine("fail to q");
        sheet.framed = false;
        sheet.elements.assign(1, {{1, 1, surface.Width(), surface.Height()}, surface.ReadPixel(0, 0)});
        return;
      }
    }
  }
}

}  // namespace vorda

// The pattern cache (`TPatCache`): every sprite sheet the program loaded,
// by file name (letter case ignored), cut into patterns once. A sheet is
// loaded again only when its file's modification time changed, so pages
// that share sheets, and a page loaded again, find them ready.
//
// Cutting a sheet: the artist draws a 1-pixel frame around each pattern on
// a plain background (the colour of the top-left pixel). Rows are scanned
// top to bottom; the first frame pixel met outside the patterns found so
// far is a frame's top-left corner, and the frame scan (`getPat`) traces
// its top border to the right and its right border down. A sheet that does
// not follow the convention becomes one pattern: the whole image without
// its first row and column.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ascii_case.h"
#include "screen/pattern_sheet.h"

namespace vorda {

class TPatCache {
 public:
  // The sheet of an image file (kernel path): the cached one while the
  // file's modification time is the stored one, else loaded and cut. A
  // stale sheet is refreshed in place, so that whoever still lists it sees
  // the new patterns. A file that cannot be loaded raises EInOutError.
  TPatRects* MakeAllSpPats(const std::string& fileName);

  // The cached sheet of a file (or nullptr) and whether its stored time is
  // the file's current one, without loading anything.
  struct CachedSheet {
    TPatRects* sheet = nullptr;
    bool upToDate = false;
  };
  CachedSheet getWithoutReload(const std::string& fileName) const;

  // The frame scan from (x0, y0), the top-left corner of a frame on the
  // sheet's surface: adds the frame's inside as a pattern and answers true,
  // or notes where it failed and answers false.
  bool getPat(TPatRects& sheet, int32_t x0, int32_t y0) const;

  // Forgets every sheet (nothing may list them any more) and which were
  // reported.
  void Clear() {
    sheets_.clear();
    reported_.clear();
  }

  // A sheet that is missing or cannot be read is reported once per file in
  // a run, however often pages using it are loaded: true the first time it
  // is asked for that file.
  bool FirstReportOf(const std::string& fileName) { return reported_.emplace(fileName, true).second; }

  // Runs every 100 ms while a large sheet is cut, so that music keeps
  // playing (set by the sound layer; nothing until then).
  std::function<void()> soundTick;

 private:
  // Cuts the sheet's surface into patterns.
  void Cut(TPatRects& sheet) const;

  platform::MapIgnoringAsciiCase<std::unique_ptr<TPatRects>> sheets_;
  platform::MapIgnoringAsciiCase<bool> reported_;
};

// The program's one cache.
TPatCache& PatCache();

}  // namespace vorda

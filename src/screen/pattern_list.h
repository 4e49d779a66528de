// The pattern list (`TPatternList`): the loaded sheets in order, kernel
// sheets first, then the page's. Pattern numbers run through them: number n
// is found by walking the sheets and taking off each sheet's pattern count
// until n falls inside one. The list only refers to its sheets; the pattern
// cache owns them, so cutting the list back frees nothing and a sheet
// appended again keeps its numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/geometry.h"
#include "screen/pattern_sheet.h"

namespace vorda {

struct PatternLocation {
  int32_t sheet = -1;  // index in the list, -1 for no pattern
  int32_t index = -1;  // index within the sheet
};

class TPatternList {
 public:
  void Append(TPatRects* sheet) { sheets_.push_back(sheet); }
  // Where pattern n is; (-1, -1) for a negative n or one past the end.
  // Finding it on a sheet after the 200th first shows that sheet's index
  // followed by "??" in a message box.
  PatternLocation Locate(int32_t n) const;
  // The pattern n and its sheet; nullptr (and no sheet) when n names none.
  const TPatElem* Find(int32_t n, TPatRects** sheet) const;
  // The number of patterns on all sheets.
  int32_t Count() const;
  // Removes the sheet holding pattern n and every sheet after it; nothing
  // when n names no pattern.
  void Truncate(int32_t n);
  // Keeps the first `count` sheets.
  void KeepSheets(size_t count);
  void Clear() { sheets_.clear(); }
  // Width and height of pattern n, (0, 0) when n names none.
  Point Size(int32_t n) const;

  size_t SheetCount() const { return sheets_.size(); }
  TPatRects* Sheet(size_t index) const { return sheets_[index]; }

 private:
  std::vector<TPatRects*> sheets_;
};

// The program's one list.
TPatternList& PatternList();

}  // namespace vorda

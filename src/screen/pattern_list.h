// The pattern list (`TPatternList`): the loaded sheets in order, kernel
// sheets first, then the page's. Pattern numbers run through them: number n
// is found by walking the sheets and taking off each sheet's pattern count
// until n falls inside one. The list only refers to its sheets; the pattern
// cache owns them, so cutting the list back frees nothing and a sheet
// appended again keeps its numbers. A sheet may name its patterns, in
// order; a name answers the number of the first sheet's pattern that has it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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
  // Appends a sheet; `names` name its patterns in order (names past its
  // last pattern name nothing).
  void Append(TPatRects* sheet, std::vector<std::string> names = {}) {
    sheets_.push_back(sheet);
    names_.push_back(std::move(names));
  }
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
  void Clear() {
    sheets_.clear();
    names_.clear();
  }
  // The number of the pattern named `name` by the first sheet that names
  // it, or -1.
  int32_t NumberOfName(std::string_view name) const;
  // Width and height of pattern n, (0, 0) when n names none.
  Point Size(int32_t n) const;

  size_t SheetCount() const { return sheets_.size(); }
  TPatRects* Sheet(size_t index) const { return sheets_[index]; }

 private:
  std::vector<TPatRects*> sheets_;
  std::vector<std::vector<std::string>> names_;  // one list per sheet
};

// The program's one list.
TPatternList& PatternList();

}  // namespace vorda

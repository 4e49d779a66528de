/*
 * Numbers patterns across the listed sheets in order, so pattern n counts the first sheet's
 * patterns first. Locate does that walk, and Find, Truncate and Size build on it. names_ runs
 * parallel to sheets_, with one name vector per sheet, and KeepSheets shortens both together.
 */
#include "screen/pattern_list.h"

#include "screen/screen_context.h"

#include <string>

#include "tools/report/system_log.h"

namespace vorda {
namespace {

// More sheets than any page should have: finding a pattern beyond this
// many tells the user (a pattern number gone wild, or a list never cut).
constexpr int32_t kSheetWarningIndex = 200;

}  // namespace

TPatternList& PatternList() { return Screen().patterns; }

PatternLocation TPatternList::Locate(int32_t n) const {
  if (n < 0) return {};
  for (size_t i = 0; i < sheets_.size(); ++i) {
    int32_t count = sheets_[i]->Count();
    // With sheets of 3 and 5 patterns, n = 4 skips the first sheet (n becomes 1) and answers sheet
    // 1, index 1.
    if (n < count) {
      int32_t sheet = static_cast<int32_t>(i);
      if (sheet > kSheetWarningIndex) tools::ReportError(std::to_string(sheet) + "??", nullptr, true);
      return {sheet, n};
    }
    n -= count;
  }
  // An n past the last pattern gets the same default location as a negative one.
  return {};
}

const TPatElem* TPatternList::Find(int32_t n, TPatRects** sheet) const {
  PatternLocation at = Locate(n);
  if (at.sheet < 0) {
    if (sheet) *sheet = nullptr;
    return nullptr;
  }
  TPatRects* found = sheets_[at.sheet];
  if (sheet) *sheet = found;
  return &found->elements[at.index];
}

int32_t TPatternList::Count() const {
  int32_t count = 0;
  for (const TPatRects* sheet : sheets_) count += sheet->Count();
  return count;
}

void TPatternList::Truncate(int32_t n) {
  PatternLocation at = Locate(n);
  // Keeps only the sheets before the one holding n, so that sheet and all later ones go; an n
  // beyond the list changes nothing.
  if (at.sheet >= 0) KeepSheets(at.sheet);
}

void TPatternList::KeepSheets(size_t count) {
  if (count < sheets_.size()) {
    sheets_.resize(count);
    names_.resize(count);
  }
}

int32_t TPatternList::NumberOfName(std::string_view name) const {
  int32_t first = 0;
  for (size_t i = 0; i < sheets_.size(); ++i) {
    int32_t count = sheets_[i]->Count();
    const std::vector<std::string>& names = names_[i];
    // Names beyond the sheet's pattern count are ignored, and the first match in list order wins.
    for (size_t j = 0; j < names.size() && static_cast<int32_t>(j) < count; ++j)
      if (names[j] == name) return first + static_cast<int32_t>(j);
    first += count;
  }
  return -1;
}

Point TPatternList::Size(int32_t n) const {
  const TPatElem* element = Find(n, nullptr);
  return element ? Point{element->rect.Width(), element->rect.Height()} : Point{};
}

}  // namespace vorda

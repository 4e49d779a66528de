/*
 * Turns the time analyzer's per-section records into the result window's text grid. Take copies
 * every section into taken_, so the grid stays as it was when measuring stopped, and Value derives
 * each column from that copy. Sort resets order_, may sort it descending by a key column, and
 * always ends in Fill, which rebuilds grid_ and rowSections_ from order_.
 */
#include "tools/time_ana_result.h"

#include <cstdio>
#include <numeric>
#include <utility>

#include "tools/report/messages.h"

namespace vorda::tools {
namespace {

constexpr int32_t kNumberColumn = 0;
constexpr int32_t kPassesColumn = 1;
constexpr int32_t kTotalColumn = 2;
constexpr int32_t kPercentColumn = 3;
constexpr int32_t kAverageColumn = 4;

// The column an order sorts by.
int32_t KeyColumn(TFormTimeAnaResult::Order order) {
  switch (order) {
    case TFormTimeAnaResult::Order::Total: return kTotalColumn;
    case TFormTimeAnaResult::Order::Average: return kAverageColumn;
    case TFormTimeAnaResult::Order::Passes: return kPassesColumn;
    case TFormTimeAnaResult::Order::Number: break;
  }
  return kNumberColumn;
}

}  // namespace

std::string DecimalText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  std::string text = buffer;
  // For a finite value, %.3f always writes a point, so cutting trailing zeros stops at it:
  // "12.500" becomes "12.5", and "100.000" becomes "100." rather than "1".
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  // A small negative value such as -0.0001 prints as "-0.000" and is cut to "-0", which is shown
  // as "0".
  if (text == "-0") text = "0";
  return text;
}

// Sorting here sets order_ to 0 up to kSections-1 and fills a grid holding only the header, since
// taken_ starts with no passes.
TFormTimeAnaResult::TFormTimeAnaResult(TTimeAnalyzer& analyzer) : analyzer_(analyzer) { Sort(Order::Number); }

void TFormTimeAnaResult::Start() { analyzer_.Reset(); }

void TFormTimeAnaResult::StopAndShow() {
  // A new snapshot is taken only while a measurement runs or before the first one; otherwise the
  // window shows the last snapshot again.
  if (analyzer_.Measuring() || !everTaken_) {
    analyzer_.Stop();
    Take();
  }
  Show();
  // Puts the grid back into number order also when no snapshot was taken and the grid had been
  // sorted otherwise.
  Sort(Order::Number);
}

void TFormTimeAnaResult::Take() {
  for (int32_t section = 0; section < TTimeAnalyzer::kSections; ++section)
    taken_[static_cast<size_t>(section)] = analyzer_.Record(section);
  everTaken_ = true;
  Sort(Order::Number);
}

double TFormTimeAnaResult::Value(int32_t section, int32_t column) const {
  if (!TTimeAnalyzer::InRange(section)) return 0;
  const TTimeAnalyzer::Section& record = taken_[static_cast<size_t>(section)];
  // A section without passes yields 0 in every column, its number included.
  if (record.passes <= 0) return 0;
  const double totalMs = static_cast<double>(record.totalUs) / 1000.0;
  switch (column) {
    case kNumberColumn: return section;
    case kPassesColumn: return static_cast<double>(record.passes);
    case kTotalColumn: return totalMs;
    case kPercentColumn: {
      // Section 0's total, at the clock's resolution, is "at least 1".
      const int64_t wholeUs = taken_[0].totalUs;
      // Example: a section of 2500 us against section 0's 10000 us gives 25.
      return wholeUs >= 1 ? static_cast<double>(record.totalUs) * 100.0 / static_cast<double>(wholeUs) : 0;
    }
    // Example: 4500 us over 3 passes is 4.5 ms / 3 = 1.5 ms.
    case kAverageColumn: return totalMs / static_cast<double>(record.passes);
    default: return 0;
  }
}

void TFormTimeAnaResult::Sort(Order order) {
  // Each sort starts again from number order, so no earlier sort carries over.
  std::iota(order_.begin(), order_.end(), 0);
  if (order != Order::Number) QuickSort(0, TTimeAnalyzer::kSections - 1, KeyColumn(order));
  Fill();
}

// Descending by `column`. The pivot is the larger of the first two distinct
// values of the range (a range of equal values is done); values not below
// it move to the left part, the others to the right, and both parts, never
// empty, are sorted the same way. Equal values keep no particular order.
void TFormTimeAnaResult::QuickSort(int32_t lo, int32_t hi, int32_t column) {
  auto key = [&](int32_t i) { return Value(order_[static_cast<size_t>(i)], column); };
  int32_t distinct = lo + 1;
  while (distinct <= hi && key(distinct) == key(lo)) ++distinct;
  if (distinct > hi) return;
  // The larger of two distinct values leaves at least one key at or above the pivot and one below
  // it. Example, keys 3 5 3: pivot 5, the scans stop at 0 and 1 and swap to 5 3 3, then cross at 1
  // and 0, giving parts 0..0 and 1..2.
  const double pivot = std::max(key(lo), key(distinct));
  int32_t left = lo;
  int32_t right = hi;
  for (;;) {
    while (key(left) >= pivot) ++left;
    while (key(right) < pivot) --right;
    if (left > right) break;
    std::swap(order_[static_cast<size_t>(left)], order_[static_cast<size_t>(right)]);
  }
  QuickSort(lo, left - 1, column);
  QuickSort(left, hi, column);
}

void TFormTimeAnaResult::Fill() {
  // Both lists are rebuilt together so that rowSections_[i] stays the section of grid_[i + 1].
  grid_.clear();
  rowSections_.clear();
  Row header;
  for (int32_t column = 0; column < kColumns; ++column) header[static_cast<size_t>(column)] = ColumnCaption(column);
  grid_.push_back(header);
  for (int32_t section : order_) {
    if (taken_[static_cast<size_t>(section)].passes <= 0) continue;
    Row row;
    for (int32_t column = 0; column < kColumns; ++column)
      row[static_cast<size_t>(column)] = DecimalText(Value(section, column));
    grid_.push_back(row);
    rowSections_.push_back(section);
  }
}

std::string TFormTimeAnaResult::ColumnCaption(int32_t column) {
  switch (column) {
    case kNumberColumn: return Translate("No.");
    case kPassesColumn: return Translate(Native("通過回数"));
    case kTotalColumn: return Translate(Native("合計ms"));
    case kPercentColumn: return Translate("%");
    case kAverageColumn: return Translate(Native("1回平均ms"));
    default: return {};
  }
}

std::string TFormTimeAnaResult::OrderCaption(Order order) {
  switch (order) {
    case Order::Number: return Translate(Native("番号順"));
    case Order::Total: return Translate(Native("合計時間順"));
    case Order::Average: return Translate(Native("平均時間順"));
    case Order::Passes: return Translate(Native("通過回数順"));
  }
  return {};
}

std::string TFormTimeAnaResult::Caption() { return Translate(Native("測定結果")); }

}  // namespace vorda::tools

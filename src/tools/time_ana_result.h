// The profiler's result window as logic (the app draws it: Window > Load
// Average): a grid of five columns, "No.", "通過回数" (passes), "合計ms"
// (total ms), "%" (of section 0's total) and "1回平均ms" (average ms), one
// row per section that has passes, in one of four orders. The grid shows
// the sections as they were when the measurement stopped: the kernel's
// sections go on counting after Stop while section 0 does not, and a share
// of a whole that kept still while its parts grew would read above 100 %.
//
// `Profiler` is what the buttons that start and stop a measurement call:
// the debugger window's "Start" and "Stop" and the result window's own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/report/time_analyzer.h"

namespace vorda::tools {

class Profiler {
 public:
  virtual ~Profiler() = default;
  // Forgets what was measured and starts section 0 (Reset).
  virtual void Start() = 0;
  // Ends section 0 and shows the result window, filled in number order.
  // While nothing is measured, shows the last result again.
  virtual void StopAndShow() = 0;
};

class TFormTimeAnaResult final : public Profiler {
 public:
  static constexpr int32_t kColumns = 5;
  using Row = std::array<std::string, kColumns>;  // kernel texts (Shift-JIS)

  // The four order buttons: "番号順", "合計時間順", "平均時間順", "通過回数順".
  enum class Order { Number, Total, Average, Passes };
  static constexpr std::array<Order, 4> kOrders = {Order::Number, Order::Total, Order::Average, Order::Passes};

  // The analyzer must outlive the window.
  explicit TFormTimeAnaResult(TTimeAnalyzer& analyzer);

  void Start() override;
  void StopAndShow() override;

  bool Visible() const { return visible_; }
  void Show() { visible_ = true; }
  void Hide() { visible_ = false; }
  // Whether section 0 is open (a measurement runs).
  bool Measuring() const { return analyzer_.Measuring(); }

  // Takes the analyzer's sections as they are now and fills the grid in
  // number order.
  void Take();
  // Puts the order array in `order` (each order starts from number order;
  // all but Number are descending) and fills the grid again.
  void Sort(Order order);

  // Column `column` of a section as taken: 0 when the section is outside 0
  // to 255 or had no passes; else its number, passes, total ms, total x 100
  // / section 0's total (0 while section 0 had no time), and average ms.
  double Value(int32_t section, int32_t column) const;

  // The grid as last filled: row 0 the column headers, then one row per
  // section with passes, in the order array's order.
  const std::vector<Row>& Grid() const { return grid_; }
  // The section of each grid row after the header.
  const std::vector<int32_t>& RowSections() const { return rowSections_; }
  const std::array<int32_t, TTimeAnalyzer::kSections>& OrderArray() const { return order_; }

  // The captions, translated: of a column, of an order button, of the window.
  static std::string ColumnCaption(int32_t column);
  static std::string OrderCaption(Order order);
  static std::string Caption();

 private:
  void Fill();
  void QuickSort(int32_t lo, int32_t hi, int32_t column);

  TTimeAnalyzer& analyzer_;
  std::array<TTimeAnalyzer::Section, TTimeAnalyzer::kSections> taken_{};
  bool everTaken_ = false;
  bool visible_ = false;
  std::array<int32_t, TTimeAnalyzer::kSections> order_{};
  std::vector<Row> grid_;
  std::vector<int32_t> rowSections_;
};

// A number as the grid shows it: decimal, at most three places after the
// point (a microsecond of a millisecond), with no trailing zeros ("12.5",
// "3", "0.127").
std::string DecimalText(double value);

}  // namespace vorda::tools

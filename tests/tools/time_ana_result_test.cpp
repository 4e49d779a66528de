// The profiler's result table: one row per section that ran, the "%" column
// against section 0, the four orders, Stop and show, and the text that
// `vorda play --profile` writes.
#include "tools/time_ana_result.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tools/profile_report.h"
#include "tools/report/messages.h"

namespace vorda::tools {
namespace {

class TestTime : public MicrosecondSource {
 public:
  int64_t NowUs() override { return now; }
  int64_t now = 0;
};

class TimeAnaResultTest : public ::testing::Test {
 protected:
  TimeAnaResultTest() { analyzer.SetTimeSource(&time); }
  // `passes` passes of `section`, `usEach` microseconds each.
  void Passes(int32_t section, int32_t passes, int64_t usEach) {
    for (int32_t i = 0; i < passes; ++i) {
      analyzer.Begin(section);
      time.now += usEach;
      analyzer.End(section);
    }
  }
  std::vector<int32_t> RowsIn(TFormTimeAnaResult::Order order) {
    result.Sort(order);
    return result.RowSections();
  }
  TestTime time;
  TTimeAnalyzer analyzer;
  TFormTimeAnaResult result{analyzer};
};

TEST(DecimalTextTest, NumbersAsTheGridShowsThem) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{0, "0"}, Case{3, "3"}, Case{100, "100"}, Case{12.5, "12.5"}, Case{0.127, "0.127"},
                        Case{1234.5678, "1234.568"}, Case{2.0004, "2"}, Case{33.3333333, "33.333"},
                        Case{4294967.296, "4294967.296"}})
    EXPECT_EQ(DecimalText(c.value), c.text) << c.value;
}

TEST_F(TimeAnaResultTest, OnlySectionsThatRanHaveRows) {
  Passes(47, 3, 2000);
  Passes(200, 1, 500);
  analyzer.Begin(48);  // entered, never left: no pass yet
  result.Take();
  EXPECT_EQ(result.RowSections(), (std::vector<int32_t>{47, 200}));
  ASSERT_EQ(result.Grid().size(), 3u);
  EXPECT_EQ(result.Grid()[1], (TFormTimeAnaResult::Row{"47", "3", "6", "0", "2"}));
  EXPECT_EQ(result.Grid()[2], (TFormTimeAnaResult::Row{"200", "1", "0.5", "0", "0.5"}));
}

TEST_F(TimeAnaResultTest, TheHeaderRowHoldsTheTranslatedColumnCaptions) {
  LoadMessageTableFromText(Native("通過回数=Passes\n合計ms=Total ms\n1回平均ms=Average ms\n"));
  result.Take();
  EXPECT_EQ(result.Grid().front(), (TFormTimeAnaResult::Row{"No.", "Passes", "Total ms", "%", "Average ms"}));
}

TEST_F(TimeAnaResultTest, PercentIsZeroEverywhereWhileSectionZeroHasNoTime) {
  analyzer.Reset();  // section 0 is open: its total is still 0
  Passes(45, 2, 300);
  Passes(47, 1, 100);
  result.Take();
  ASSERT_EQ(result.RowSections(), (std::vector<int32_t>{45, 47}));
  for (size_t row = 1; row < result.Grid().size(); ++row) EXPECT_EQ(result.Grid()[row][3], "0") << row;
  EXPECT_EQ(result.Value(45, 3), 0);
}

TEST_F(TimeAnaResultTest, PercentIsTheShareOfSectionZero) {
  analyzer.Reset();
  Passes(45, 2, 300);
  Passes(47, 1, 200);
  time.now += 200;  // outside every section: 1000 us in all
  result.StopAndShow();
  ASSERT_EQ(result.RowSections(), (std::vector<int32_t>{0, 45, 47}));
  EXPECT_EQ(result.Grid()[1], (TFormTimeAnaResult::Row{"0", "1", "1", "100", "1"}));
  EXPECT_EQ(result.Grid()[2], (TFormTimeAnaResult::Row{"45", "2", "0.6", "60", "0.3"}));
  EXPECT_EQ(result.Grid()[3], (TFormTimeAnaResult::Row{"47", "1", "0.2", "20", "0.2"}));
}

TEST_F(TimeAnaResultTest, ValuesOfSectionsOutsideTheTableOrWithoutPassesAreZero) {
  Passes(5, 1, 1000);
  result.Take();
  for (int32_t section : {-1, 256, 6})
    for (int32_t column = 0; column < TFormTimeAnaResult::kColumns; ++column)
      EXPECT_EQ(result.Value(section, column), 0) << section << " column " << column;
  EXPECT_EQ(result.Value(5, 0), 5);
  EXPECT_EQ(result.Value(5, 7), 0) << "a column that does not exist";
}

// Section 3: 1 pass of 10 ms; 7: 4 of 5 ms; 9: 2 of 15 ms. Each order puts
// them differently.
TEST_F(TimeAnaResultTest, EachOrderSortsItsColumnDescending) {
  Passes(9, 2, 15000);
  Passes(3, 1, 10000);
  Passes(7, 4, 5000);
  result.Take();
  using Order = TFormTimeAnaResult::Order;
  EXPECT_EQ(RowsIn(Order::Total), (std::vector<int32_t>{9, 7, 3}));
  EXPECT_EQ(RowsIn(Order::Average), (std::vector<int32_t>{9, 3, 7}));
  EXPECT_EQ(RowsIn(Order::Passes), (std::vector<int32_t>{7, 9, 3}));
  EXPECT_EQ(RowsIn(Order::Number), (std::vector<int32_t>{3, 7, 9}));
}

// Many sections with ties: every order is a permutation of the 256 numbers
// whose keys never rise.
TEST_F(TimeAnaResultTest, EveryOrderIsAPermutationWithKeysThatNeverRise) {
  std::mt19937 random(7);
  for (int32_t section = 0; section < TTimeAnalyzer::kSections; section += 1 + static_cast<int32_t>(random() % 3))
    Passes(section, 1 + static_cast<int32_t>(random() % 5), 100 * static_cast<int64_t>(random() % 6));
  result.Take();
  struct Case {
    TFormTimeAnaResult::Order order;
    int32_t column;
  };
  for (const Case& c : {Case{TFormTimeAnaResult::Order::Total, 2}, Case{TFormTimeAnaResult::Order::Average, 4},
                        Case{TFormTimeAnaResult::Order::Passes, 1}}) {
    result.Sort(c.order);
    std::vector<int32_t> order(result.OrderArray().begin(), result.OrderArray().end());
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < TTimeAnalyzer::kSections; ++i) ASSERT_EQ(sorted[static_cast<size_t>(i)], i);
    for (size_t i = 1; i < order.size(); ++i)
      EXPECT_GE(result.Value(order[i - 1], c.column), result.Value(order[i], c.column))
          << "column " << c.column << " at " << i;
  }
}

TEST_F(TimeAnaResultTest, StopAndShowShowsTheWindowInNumberOrder) {
  result.Start();
  Passes(9, 1, 100);
  Passes(3, 1, 50);
  result.Sort(TFormTimeAnaResult::Order::Total);
  EXPECT_FALSE(result.Visible());
  EXPECT_TRUE(result.Measuring());
  result.StopAndShow();
  EXPECT_TRUE(result.Visible());
  EXPECT_FALSE(result.Measuring());
  EXPECT_EQ(result.RowSections(), (std::vector<int32_t>{0, 3, 9}));
}

// The result is the measurement as it stopped: the sections that count on
// afterwards change it neither when it is sorted nor when Stop is pressed
// again, only when a new measurement stops.
TEST_F(TimeAnaResultTest, TheResultIsTheMeasurementAsItStopped) {
  result.Start();
  Passes(47, 1, 100);
  result.StopAndShow();
  ASSERT_EQ(result.Grid().size(), 3u);
  EXPECT_EQ(result.Grid()[2], (TFormTimeAnaResult::Row{"47", "1", "0.1", "100", "0.1"}));
  Passes(47, 1, 100);
  Passes(48, 1, 100);
  result.Sort(TFormTimeAnaResult::Order::Passes);
  result.StopAndShow();
  EXPECT_EQ(result.RowSections(), (std::vector<int32_t>{0, 47}));
  EXPECT_EQ(result.Grid()[2], (TFormTimeAnaResult::Row{"47", "1", "0.1", "100", "0.1"}));
  result.Start();
  Passes(47, 1, 50);
  Passes(48, 1, 50);
  result.StopAndShow();
  EXPECT_EQ(result.RowSections(), (std::vector<int32_t>{0, 47, 48}));
  EXPECT_EQ(result.Grid()[2], (TFormTimeAnaResult::Row{"47", "1", "0.05", "50", "0.05"}));
}

TEST_F(TimeAnaResultTest, TheProfileTextIsAnAlignedTableWithWhatEachSectionMeasures) {
  SetKernelDirectory(VORDA_SOURCE_DIR);  // the shipped English table
  analyzer.Reset();
  Passes(47, 120, 250);
  Passes(45, 120, 300);
  Passes(99, 1, 5);  // a number the kernel does not use: no words
  time.now += 1000;
  analyzer.Stop();
  EXPECT_EQ(ProfileText(analyzer),
            "No.  Passes  Total ms       %  Average ms  What it measures\n"
            "  0       1    67.005     100      67.005  measurement: from Start to Stop\n"
            " 45     120        36  53.727         0.3  frame loop: running frames and the sound tick\n"
            " 47     120        30  44.773        0.25  frame: root process\n"
            " 99       1     0.005   0.007       0.005\n");
}

// Japanese headers take two columns a character; the rows stand under them.
TEST_F(TimeAnaResultTest, TheProfileTextAlignsWideCharacters) {
  SetKernelDirectory(VORDA_SOURCE_DIR);
  SetLanguage("ja");
  analyzer.Reset();
  Passes(47, 2, 500);
  analyzer.Stop();
  EXPECT_EQ(ProfileText(analyzer),
            "No.  通過回数  合計ms    %  1回平均ms  測定の対象\n"
            "  0         1       1  100          1  測定: 開始から停止まで\n"
            " 47         2       1  100        0.5  フレーム: ルートプロセス\n");
}

}  // namespace
}  // namespace vorda::tools

// The profiler's sections: a section nested in itself counts one pass from
// its outermost Begin to its outermost End, Reset forgets everything and
// starts section 0, and numbers outside 0 to 255 change nothing.
#include "tools/report/time_analyzer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/report/profile_section.h"

namespace vorda::tools {
namespace {

// Time that moves only when the test says.
class TestTime : public MicrosecondSource {
 public:
  int64_t NowUs() override { return now; }
  int64_t now = 1000;
};

class TimeAnalyzerTest : public ::testing::Test {
 protected:
  TimeAnalyzerTest() { analyzer.SetTimeSource(&time); }
  // Begin or End at `us`.
  void BeginAt(int32_t section, int64_t us) {
    time.now = us;
    analyzer.Begin(section);
  }
  void EndAt(int32_t section, int64_t us) {
    time.now = us;
    analyzer.End(section);
  }
  TestTime time;
  TTimeAnalyzer analyzer;
};

TEST_F(TimeAnalyzerTest, ASectionEnteredTwiceCountsOnePassBetweenTheOuterCalls) {
  BeginAt(47, 100);
  BeginAt(47, 150);
  EndAt(47, 300);
  EXPECT_EQ(analyzer.Record(47).passes, 0) << "the inner End closes nothing";
  EndAt(47, 420);
  EXPECT_EQ(analyzer.Record(47).passes, 1);
  EXPECT_EQ(analyzer.Record(47).totalUs, 320);
  EXPECT_EQ(analyzer.Record(47).depth, 0);
}

TEST_F(TimeAnalyzerTest, PassesAddUpAndSectionsAreIndependent) {
  BeginAt(45, 0);
  BeginAt(47, 10);
  EndAt(47, 30);
  BeginAt(47, 40);
  EndAt(47, 45);
  EndAt(45, 50);
  EXPECT_EQ(analyzer.Record(47).passes, 2);
  EXPECT_EQ(analyzer.Record(47).totalUs, 25);
  EXPECT_EQ(analyzer.Record(45).passes, 1);
  EXPECT_EQ(analyzer.Record(45).totalUs, 50);
  EXPECT_EQ(analyzer.Record(46).passes, 0);
}

TEST_F(TimeAnalyzerTest, ResetForgetsEverythingAndStartsSectionZero) {
  BeginAt(10, 0);
  EndAt(10, 5);
  BeginAt(48, 5);  // left open
  time.now = 1000;
  analyzer.Reset();
  EXPECT_EQ(analyzer.Record(10).passes, 0);
  EXPECT_EQ(analyzer.Record(10).totalUs, 0);
  EXPECT_EQ(analyzer.Record(48).depth, 0);
  EXPECT_TRUE(analyzer.Measuring());
  EXPECT_EQ(analyzer.Record(0).passes, 0) << "section 0 counts only once it stops";
  time.now = 1750;
  analyzer.Stop();
  EXPECT_FALSE(analyzer.Measuring());
  EXPECT_EQ(analyzer.Record(0).passes, 1);
  EXPECT_EQ(analyzer.Record(0).totalUs, 750);
}

// The debugger's Start pressed while a frame is stopped inside section 47:
// the frame's End closes nothing, and the next frame counts as usual.
TEST_F(TimeAnalyzerTest, AResetInsideAnOpenSectionLetsItCountAgainAfterwards) {
  BeginAt(47, 0);
  analyzer.Reset();
  EndAt(47, 10);
  EXPECT_EQ(analyzer.Record(47).passes, 0);
  EXPECT_EQ(analyzer.Record(47).depth, 0);
  BeginAt(47, 20);
  EndAt(47, 27);
  EXPECT_EQ(analyzer.Record(47).passes, 1);
  EXPECT_EQ(analyzer.Record(47).totalUs, 7);
}

TEST_F(TimeAnalyzerTest, StopWithoutStartChangesNothing) {
  analyzer.Stop();
  analyzer.Stop();
  EXPECT_EQ(analyzer.Record(0).depth, 0);
  EXPECT_EQ(analyzer.Record(0).passes, 0);
  analyzer.Reset();
  EXPECT_TRUE(analyzer.Measuring());
}

TEST_F(TimeAnalyzerTest, NumbersOutsideTheTableAreHarmless) {
  for (int32_t section : {-1, 256, 1000, -2147483647 - 1, 2147483647}) {
    BeginAt(section, 0);
    EndAt(section, 10);
    EndAt(section, 20);
    const TTimeAnalyzer::Section& record = analyzer.Record(section);
    EXPECT_EQ(record.passes, 0) << section;
    EXPECT_EQ(record.totalUs, 0) << section;
  }
  for (int32_t section = 0; section < TTimeAnalyzer::kSections; ++section)
    EXPECT_EQ(analyzer.Record(section).passes, 0) << section;
}

TEST_F(TimeAnalyzerTest, TheMonotonicClockMeasuresWhenNoSourceIsSet) {
  analyzer.SetTimeSource(nullptr);
  analyzer.Begin(3);
  analyzer.End(3);
  EXPECT_EQ(analyzer.Record(3).passes, 1);
  EXPECT_GE(analyzer.Record(3).totalUs, 0);
}

// The guard brackets the section in the active kernel's analyzer, also when
// the bracketed code throws.
TEST(ProfileSectionTest, TheGuardTimesTheSectionInTheKernelsAnalyzer) {
  TTimeAnalyzer* kernels = ActiveTimeAnalyzer();
  ASSERT_NE(kernels, nullptr);
  TestTime time;
  kernels->SetTimeSource(&time);
  {
    ProfileSection outer(kProfileRootProcess);
    time.now = 1400;
  }
  EXPECT_THROW(
      {
        ProfileSection section(kProfileRootProcess);
        time.now = 1500;
        throw std::runtime_error("an error leaves the section");
      },
      std::runtime_error);
  EXPECT_EQ(kernels->Record(kProfileRootProcess).passes, 2);
  EXPECT_EQ(kernels->Record(kProfileRootProcess).totalUs, 500);
  EXPECT_EQ(kernels->Record(kProfileRootProcess).depth, 0);
  kernels->SetTimeSource(nullptr);
}

}  // namespace
}  // namespace vorda::tools

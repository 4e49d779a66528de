// The message boxes waiting for the user: one shown at a time, in order,
// a repeat of the last one not queued again, a burst bounded.
#include "tools/message_box_queue.h"

#include <gtest/gtest.h>

namespace vorda::tools {
namespace {

TEST(MessageBoxQueue, ShowsBoxesOneAtATimeInTheOrderTheyCame) {
  MessageBoxQueue boxes;
  EXPECT_FALSE(boxes.Open());
  EXPECT_EQ(boxes.Current(), "");
  boxes.Push("first");
  boxes.Push("second");
  EXPECT_TRUE(boxes.Open());
  EXPECT_EQ(boxes.Current(), "first");
  boxes.Dismiss();
  EXPECT_EQ(boxes.Current(), "second");
  boxes.Dismiss();
  EXPECT_FALSE(boxes.Open());
  boxes.Dismiss();  // nothing open: nothing happens
  EXPECT_FALSE(boxes.Open());
}

TEST(MessageBoxQueue, TheSameTextTwiceInARowIsOneBox) {
  MessageBoxQueue boxes;
  boxes.Push("same");
  boxes.Push("same");
  boxes.Push("other");
  boxes.Push("same");
  EXPECT_EQ(boxes.Waiting(), 3u);
}

TEST(MessageBoxQueue, ABurstQueuesABoundedNumberAndCountsTheRest) {
  MessageBoxQueue boxes;
  for (size_t i = 0; i < MessageBoxQueue::kMostWaiting + 4; ++i) boxes.Push("error " + std::to_string(i));
  EXPECT_EQ(boxes.Waiting(), MessageBoxQueue::kMostWaiting);
  EXPECT_EQ(boxes.Dropped(), 4);
  boxes.DismissAll();
  EXPECT_FALSE(boxes.Open());
  EXPECT_EQ(boxes.Dropped(), 0);
}

}  // namespace
}  // namespace vorda::tools

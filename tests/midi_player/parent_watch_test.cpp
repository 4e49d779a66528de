// The parent watch: a running parent is there, one that has ended and been
// collected is gone, and no parent is never gone. (A parent that ended but
// was not collected yet is played out by run_midi_player.py.)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "midi_player/parent_watch.h"

namespace vorda::midi_player {
namespace {

TEST(ParentWatchTest, ARunningProcessIsThereAndGoneOnceEndedAndCollected) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (;;) pause();
  }
  ParentWatch watch(child);
  EXPECT_FALSE(watch.ParentGone());
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(watch.ParentGone());
}

TEST(ParentWatchTest, OurOwnParentIsThere) { EXPECT_FALSE(ParentWatch(getppid()).ParentGone()); }

TEST(ParentWatchTest, NoParentIsNeverGone) { EXPECT_FALSE(ParentWatch(0).ParentGone()); }

}  // namespace
}  // namespace vorda::midi_player

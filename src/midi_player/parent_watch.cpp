#include "midi_player/parent_watch.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace vorda::midi_player {

ParentWatch::ParentWatch(pid_t parent) : parent_(parent), startedAsChild_(parent > 0 && getppid() == parent) {}

bool ParentWatch::ParentGone() const {
  if (parent_ <= 0) return false;
  if (startedAsChild_ && getppid() != parent_) return true;
  // EPERM means a process of another user has the id: it still exists.
  return kill(parent_, 0) != 0 && errno == ESRCH;
}

}  // namespace vorda::midi_player

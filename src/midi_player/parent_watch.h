// Outliving no one: the player ends when the program that started it has
// ended, even when that program could not say "X" (it crashed, or was
// killed).
#pragma once

#include <sys/types.h>

namespace vorda::midi_player {

class ParentWatch {
 public:
  // `parent` 0 watches nothing.
  explicit ParentWatch(pid_t parent);

  // True once the parent is gone: no process has its id any more, or, when
  // the player started as its child, the player has been handed to another
  // parent (which also tells a reused process id from the parent).
  bool ParentGone() const;

 private:
  pid_t parent_;
  bool startedAsChild_;
};

}  // namespace vorda::midi_player

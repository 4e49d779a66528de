// The collections the kernel runs: the automatic one between two slices of
// the root process, which the setting "autoCollect" in "Kernel\Cookies.ini"
// turns off, and the debugger's "GC" button.
#pragma once

#include <functional>

namespace vorda {

class TProcess;

// Reads the setting: "0", "off", "no" or "false" turn the automatic
// collection off; anything else (or nothing) leaves it on.
void ApplyCollectionSetting();

// Between two slices of `rootProcess`: collects when a collection is due.
bool CollectBetweenSlices(TProcess* rootProcess);

// The "GC" button: with a page running, empties the debugger's object list
// (through `clearObjectList`), collects in check mode (reporting objects
// whose counts are too low), then collects for real. Without a root process
// it does nothing and answers false.
bool PressGcButton(const std::function<void()>& clearObjectList = {});

// After a page's run ends (its root process destroyed): the two passes of
// the button, without a root process, so that what only the old page's
// stacks held goes before the next page starts.
void CollectAfterPageRun();

}  // namespace vorda

// The loading window as the player shows it: its picture, borderless and
// centred on the main window, the label "Now Loading....." and the progress
// bar along the picture's bottom edge in the window's own colour. What it
// shows and when it goes are the loading window's logic
// (screen/loading_window.h); this only draws it.
#pragma once

#include <cstdint>
#include <string>

namespace vorda::device {
class SdlDisplay;
}

namespace vorda {
class LoadingWindow;
}

namespace vorda::app {

class LoadingWindowView {
 public:
  // Loads the picture ("kernel/images/loading.png" in the program folder)
  // into the display and puts the loading window in use with its size.
  // False, with `error`, when the picture cannot be read.
  bool Load(device::SdlDisplay& display, const std::string& nativeProgramFolder, LoadingWindow& window,
            std::string* error);
  void Draw(const LoadingWindow& window);

 private:
  uintptr_t picture_ = 0;
};

}  // namespace vorda::app

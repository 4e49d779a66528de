// Opening a web address in the user's browser (what the ranking sends a
// score with). The system opener hands the address to SDL_OpenURL, which
// asks the desktop (xdg-open, the shell's "open"); a run without a display
// writes the address to the log instead of starting a browser; tests put
// in an opener that records what it was asked to open.
#pragma once

#include <memory>
#include <string>

namespace vorda::device {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Opens the address (UTF-8); answers whether it was handed on.
  virtual bool Open(const std::string& address) = 0;
};

// The desktop's browser, through SDL_OpenURL.
std::unique_ptr<UrlOpener> MakeSystemUrlOpener();
// For runs without a display: prints "open: " and the address to the log.
std::unique_ptr<UrlOpener> MakeLoggingUrlOpener();

}  // namespace vorda::device

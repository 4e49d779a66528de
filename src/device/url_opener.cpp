/*
 * Two UrlOpener implementations behind the factories: one passes the address to SDL and reports
 * SDL's error text on failure, the other only prints it to the log and always succeeds.
 */
#include "device/url_opener.h"

#include <SDL.h>

#include "platform/text_encoding.h"
#include "tools/report/system_log.h"

namespace vorda::device {
namespace {

class SystemUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& address) override {
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    // SDL_OpenURL answers 0 on success; otherwise the address is reported with SDL_GetError's
    // text.
    tools::ReportError(address + ": " + SDL_GetError(), nullptr, false);
    return false;
  }
};

class LoggingUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& address) override {
    // Shown like a line the game printed (the log takes the kernel's text).
    tools::PrintLine("open: " + platform::Utf8ToSjis(address), tools::TTraceList{});
    return true;
  }
};

}  // namespace

std::unique_ptr<UrlOpener> MakeSystemUrlOpener() { return std::make_unique<SystemUrlOpener>(); }
std::unique_ptr<UrlOpener> MakeLoggingUrlOpener() { return std::make_unique<LoggingUrlOpener>(); }

}  // namespace vorda::device

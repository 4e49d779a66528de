// Keeps the standard error stream quiet for a while. The sound libraries
// below SDL and FluidSynth (ALSA above all) print their failures straight to
// that stream while a device is tried; on a machine without a sound card
// those lines tell the user nothing the program does not say itself. While
// one of these lives, the stream goes to /dev/null.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace vorda::platform {

class MutedStandardError {
 public:
  MutedStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~MutedStandardError() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  MutedStandardError(const MutedStandardError&) = delete;
  MutedStandardError& operator=(const MutedStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace vorda::platform

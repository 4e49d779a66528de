/*
 * Reports that a named layer context was used with no kernel active, then aborts.
 */
#include "platform/active_context.h"

#include <cstdio>
#include <cstdlib>

namespace vorda {

void NoActiveKernel(const char* context) {
  std::fprintf(stderr, "vorda: internal error: the %s context was used with no kernel active\n", context);
  std::abort();
}

}  // namespace vorda

#include "device/input_source.h"

namespace vorda::device {
namespace {

InputSource* g_current = nullptr;

}  // namespace

InputSource& CurrentInputSource() {
  static NullInputSource none;
  return g_current ? *g_current : none;
}

void SetCurrentInputSource(InputSource* source) { g_current = source; }

}  // namespace vorda::device

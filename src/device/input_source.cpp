#include "device/input_source.h"

#include "platform/active_context.h"

namespace vorda::device {

InputSource& CurrentInputSource() {
  InputContext& context = ActiveContext<InputContext>::Get();
  return context.current ? *context.current : context.none;
}

void SetCurrentInputSource(InputSource* source) { ActiveContext<InputContext>::Get().current = source; }

}  // namespace vorda::device

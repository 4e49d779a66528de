/*
 * Keeps the runtime's function count in step with each method's life, destroys a method when its
 * last holder lets go, and supplies the routine an unbound native method runs.
 */
#include "runtime/classes/function.h"

#include "runtime/runtime_error.h"
#include "runtime/statistics.h"
#include "tools/report/messages.h"

namespace vorda {

TFunction::TFunction(TRTTI* owner, Symbol name, NativeKind kind) : NativeObject(kind), owner_(owner), name_(name) { ++Stats().functions; }

TFunction::~TFunction() { --Stats().functions; }

void TFunction::DropHolder() {
  // Any count of zero or below destroys the method, so a drop with no matching AddHolder destroys
  // it too.
  if (--holders_ <= 0) delete this;
}

void NativeNotImplemented(TValue*, int32_t, int32_t) {
  RaiseRuntimeError(tools::Translate("native Method is not implemented."));
}

TNativeFunction::TNativeFunction(TRTTI* owner, Symbol name) : TFunction(owner, name, NativeKind::NativeFunction), routine(&NativeNotImplemented) {}

}  // namespace vorda

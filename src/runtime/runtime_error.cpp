/*
 * Throws the run-time error exception that the interpreter catches and reports.
 */
#include "runtime/runtime_error.h"

namespace vorda {

void RaiseRuntimeError(const std::string& message) { throw ERuntimeError(message); }

}  // namespace vorda

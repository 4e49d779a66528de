// Run-time errors: a C++ exception carrying the message. Raising one ends the
// script process it happens in: the interpreter catches it at the slice
// boundary, reports it with the process's trace and kills the process.
#pragma once

#include <stdexcept>
#include <string>

namespace vorda {

class ERuntimeError : public std::runtime_error {
 public:
  explicit ERuntimeError(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] void RaiseRuntimeError(const std::string& message);

}  // namespace vorda

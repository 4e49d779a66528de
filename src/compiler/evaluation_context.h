// The compiler's part of a kernel: how many snippets it evaluated (each
// becomes a class "eval<n>"), the superclass of classes without "extends",
// and the evaluation classes kept because something still refers to their
// instance. The language's tables are built once per process and stay: they
// come from the embedded definition lists and never change.
#pragma once

#include <memory>
#include <vector>

#include "runtime/classes/class_record.h"

namespace vorda::compiler {

struct EvaluationContext {
  static constexpr const char* kName = "compiler";
  int evaluations = 0;
  TRTTI* implicitSuperclass = nullptr;
  // Freeing such a class would leave those references pointing at freed
  // memory, so it lives as long as the kernel.
  std::vector<std::unique_ptr<TRTTI>> keptClasses;
};

}  // namespace vorda::compiler

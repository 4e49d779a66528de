#include "runtime/classes/kernel_classes.h"

namespace vorda {

KernelClasses& Kernel() {
  static KernelClasses classes;
  return classes;
}

}  // namespace vorda

// Binding the built-in routines to the `native` methods that the kernel
// classes declare, group by group in start-up's order.
#pragma once

namespace vorda {

// Binds every group to the class it names (found by dotted or short name);
// a class the library does not have gets nothing.
void RegisterAllNatives();

}  // namespace vorda

// The kernel classes the runtime itself depends on, set at start-up once the
// class library is loaded (or by code in tests): the root class, the String
// class whose objects keep their text in member `_body`, and the Array class
// whose objects keep their element list in member `_x`.
#pragma once

#include <cstdint>

namespace vorda {

class TRTTI;

struct KernelClasses {
  TRTTI* object = nullptr;  // "classes.lang.Object"
  TRTTI* string = nullptr;  // "classes.lang.String"
  TRTTI* array = nullptr;   // "classes.lang.Array"
  int32_t arrayListIndex = -1;  // index of `_x` among the Array class's members
};

KernelClasses& CoreClasses();

}  // namespace vorda

#include "runtime/native_string.h"

#include "runtime/statistics.h"

namespace vorda {

TfString::TfString(std::string text) : NativeObject(NativeKind::String), text(std::move(text)) { ++Stats().nativeStrings; }

TfString::~TfString() { --Stats().nativeStrings; }

}  // namespace vorda

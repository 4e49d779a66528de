#include "runtime/module_services.h"

#include <cstring>

#include "runtime/classes/class_directory.h"
#include "runtime/classes/class_record.h"
#include "runtime/value.h"

namespace vorda {
namespace {

extern "C" void ServiceRegisterNative(const char* className, const char* methodName, VordaNativeRoutine routine) {
  if (!className || !methodName) return;
  if (TRTTI* cls = FindClassByName(className)) cls->BindNative(methodName, routine);
}
extern "C" VordaValue* ServiceResultSlot(VordaValue* p) { return p; }
extern "C" VordaValue* ServiceArgSlot(VordaValue* p, int32_t i) { return p - i; }
extern "C" uint8_t ServiceTypeOf(const VordaValue* value) { return value->tag; }
extern "C" int32_t ServiceAsInt(const VordaValue* value) { return ToInt(*value); }
extern "C" int32_t ServiceAsText(const VordaValue* value, char* buffer) {
  std::string text = ToText(*value);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int32_t>(text.size());
}
extern "C" void ServiceCopyValue(VordaValue* destination, const VordaValue* source) { Assign(*destination, source); }
extern "C" int32_t ServiceSetIntValue(VordaValue* slot, int32_t value) {
  SetInt(*slot, value);
  return value;
}

}  // namespace

const VordaServiceTable& ModuleServices() {
  static const VordaServiceTable table{&ServiceRegisterNative, &ServiceResultSlot, &ServiceArgSlot, &ServiceTypeOf,
                                       &ServiceAsInt,          &ServiceAsText,     &ServiceCopyValue, &ServiceSetIntValue};
  return table;
}

}  // namespace vorda

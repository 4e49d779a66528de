/*
 * Builds the table of C-callable services that modules receive. Through it a module binds a native
 * routine to a class found by name, locates the result and argument slots, reads a value's tag,
 * converts a value to an integer or to text, copies a value, and stores an integer. The static
 * asserts make the module interface's tag numbers and slot size match the runtime's.
 */
#include "runtime/module_services.h"

#include <cstring>

#include "platform/text_encoding.h"
#include "runtime/classes/class_directory.h"
#include "runtime/classes/class_record.h"
#include "runtime/value.h"

namespace vorda {
namespace {

static_assert(int{VORDA_TYPE_NULL} == vtNull && int{VORDA_TYPE_INT} == vtInt && int{VORDA_TYPE_FLOAT} == vtFloat &&
                  int{VORDA_TYPE_OBJECT} == vtObject && int{VORDA_TYPE_REF} == vtRef &&
                  int{VORDA_TYPE_NATIVE} == vtNative && int{VORDA_TYPE_ERROR} == vtError &&
                  int{VORDA_TYPE_UNASSIGNED} == vtUnassigned,
              "the module interface names the value tags as the runtime numbers them");
static_assert(sizeof(TValue) == 8, "modules count argument slots in 8-byte steps");

// How many bytes of `text` fit before a cut at `limit` without splitting a
// two-byte Shift-JIS character.
size_t WholeCharactersWithin(const std::string& text, size_t limit) {
  size_t end = 0;
  while (end < text.size()) {
    // A Shift-JIS lead byte starts a two-byte character, which is kept or cut as a whole. With "a"
    // followed by a two-byte character and a limit of 2, end goes 0 → 1, the next step would reach
    // 3, and 1 is returned.
    size_t next = end + (platform::IsShiftJisLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
    if (next > limit) break;
    end = next;
  }
  return end;
}

extern "C" void ServiceRegisterNative(const char* className, const char* methodName, VordaNativeRoutine routine) {
  if (!className || !methodName) return;
  // Null names and class names that are not found are ignored without any report.
  if (TRTTI* cls = FindClassByName(className)) cls->BindNative(methodName, routine);
}
extern "C" VordaValue* ServiceResultSlot(VordaValue* p) { return p; }
// Arguments lie below the result slot, one 8-byte slot each, so argument 1 is the slot just before
// p.
extern "C" VordaValue* ServiceArgSlot(VordaValue* p, int32_t i) { return p - i; }
extern "C" uint8_t ServiceTypeOf(const VordaValue* value) { return value->tag; }
extern "C" int32_t ServiceAsInt(const VordaValue* value) { return ToInt(*value); }
// The buffer's size bounds what is written; the answer is the whole length,
// so that a module can ask first and then provide a buffer large enough.
extern "C" int32_t ServiceAsText(const VordaValue* value, char* buffer, int32_t bufferSize) {
  std::string text = ToText(*value);
  if (buffer && bufferSize > 0) {
    // One byte of the buffer is kept for the terminator: with bufferSize 1 nothing is copied and
    // only '\0' is written.
    size_t copied = WholeCharactersWithin(text, static_cast<size_t>(bufferSize) - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
  }
  // A return value of bufferSize or more tells the module that its text was cut.
  return static_cast<int32_t>(text.size());
}
extern "C" void ServiceCopyValue(VordaValue* destination, const VordaValue* source) { Assign(*destination, source); }
extern "C" int32_t ServiceSetIntValue(VordaValue* slot, int32_t value) {
  SetInt(*slot, value);
  return value;
}

}  // namespace

const VordaServiceTable& ModuleServices() {
  // The entries must be in the order of VordaServiceTable's fields. The table is built once, on
  // the first call.
  static const VordaServiceTable table{&ServiceRegisterNative, &ServiceResultSlot, &ServiceArgSlot, &ServiceTypeOf,
                                       &ServiceAsInt,          &ServiceAsText,     &ServiceCopyValue, &ServiceSetIntValue};
  return table;
}

}  // namespace vorda

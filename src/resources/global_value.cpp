/*
 * Keeps each script global's value in a slot of its own taken from the value arena. The slot
 * starts unassigned, tagged with the interned name, and is released and given back on destruction.
 * Initialisation passes evaluate the initial text, and saving writes out the current value
 * instead. Also hashes the "usrglobal" list so two game states can be compared, and writes
 * parameters as tags.
 */
#include "resources/global_value.h"

#include "platform/ascii_case.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "resources/sgml.h"
#include "runtime/collector.h"
#include "runtime/globals.h"
#include "runtime/runtime_error.h"

namespace vorda {

TGlobalValue::TGlobalValue(std::string globalName, std::string value)
    : TResource(NativeKind::Global), valueText(std::move(value)), storage_(static_cast<TValue*>(ValueArena::Allocate(sizeof(TValue)))) {
  name = std::move(globalName);
  *storage_ = TValue::Unassigned(Intern(name));
}

TGlobalValue::~TGlobalValue() {
  try {
    // Release may raise ERuntimeError; it is swallowed so that the slot is still returned to the
    // arena.
    Release(*storage_);
  } catch (const ERuntimeError&) {
    // A count gone wrong must not stop the tree from being freed.
  }
  ValueArena::Free(storage_, sizeof(TValue));
}

void TGlobalValue::InitPass(TInitContext& context) {
  ++context.Done;
  // Done is counted before and whatever the evaluation gives.
  if (!valueText.empty()) EvaluateSource(name + "=" + valueText + ";");
}

void TGlobalValue::WriteTags(std::vector<std::string>& lines, const std::string& indent) {
  std::string current;
  TResource* root = RootResource();
  // The live value is found through the root by name. Ints are written in decimal, string objects
  // quoted, and anything else (floats, other objects, null) as an empty value; for example,
  // $score=12 writes value="12".
  TResource* global = (!name.empty() && name[0] == '$' && root) ? root->Lookup(name) : nullptr;
  if (TValue* value = global ? global->ValueRef() : nullptr) {
    if (value->tag == vtInt)
      current = std::to_string(value->IntPayload());
    else if (const std::string* text = StringObjectText(*value))
      current = "\"" + *text + "\"";
  }
  lines.push_back(indent + "<globalvalue name=\"" + name + "\" value=\"" + EscapeTagValue(current) + "\"/>");
}

void TGlobalValue::ReleaseValues() {
  TResource::ReleaseValues();
  // Only object and native references are dropped; plain numbers stay in the slot.
  if (storage_->tag == vtObject || storage_->tag == vtNative) SetNull(*storage_);
}

void TGlobalValue::Mark() {
  TResource::Mark();
  // Marks the slot's value so that the collector keeps what it refers to.
  MarkValue(*storage_);
}

namespace {

// 32-bit FNV-1a step, chained so that several pieces feed one hash.
uint32_t Fnv1a(uint32_t hash, const void* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const uint8_t*>(bytes)[i]) * 16777619u;
  return hash;
}

// Globals that depend on how the game is watched rather than on what it does.
bool WatchingGlobal(const std::string& name) {
  using platform::EqualIgnoringAsciiCase;
  // The "$_tmp" test compares only the first five characters, ignoring case; shorter names simply
  // fail it.
  return EqualIgnoringAsciiCase(name, "$windowX") || EqualIgnoringAsciiCase(name, "$windowY") ||
         EqualIgnoringAsciiCase(std::string_view(name).substr(0, 5), "$_tmp");
}

}  // namespace

uint32_t GlobalsHash() {
  TResourceList* globals = FindList("usrglobal");
  if (!globals) return 0;
  uint32_t sum = 0;
  for (int32_t i = 0; i < globals->ChildCount(); ++i) {
    TResource* global = globals->ChildAt(i);
    TValue* value = global->ValueRef();
    // Null and unassigned globals are skipped, so they hash the same as an absent one.
    if (!value || value->tag == vtNull || value->tag == vtUnassigned || WatchingGlobal(global->name)) continue;
    // Lowercased so that the case a name was written in does not change the hash.
    std::string name = platform::LowerAscii(global->name);
    uint32_t hash = Fnv1a(2166136261u, name.data(), name.size());
    // Only the tag's first byte is hashed; objects other than strings add nothing beyond name and
    // tag.
    hash = Fnv1a(hash, &value->tag, 1);
    if (const std::string* text = StringObjectText(*value))
      hash = Fnv1a(hash, text->data(), text->size());
    else if (value->tag == vtInt || value->tag == vtFloat || value->tag == vtError)
      hash = Fnv1a(hash, &value->payload, sizeof value->payload);
    // Summed, so that the order of the list does not count.
    sum += hash;
  }
  return sum;
}

TfParam::TfParam(std::string paramName, std::string value) : valueText(std::move(value)) {
  name = std::move(paramName);
}

void TfParam::WriteTags(std::vector<std::string>& lines, const std::string& indent) {
  lines.push_back(indent + "<param name=\"" + name + "\" value=\"" + EscapeTagValue(valueText) + "\"/>");
}

}  // namespace vorda

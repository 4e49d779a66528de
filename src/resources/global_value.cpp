#include "resources/global_value.h"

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
    Release(*storage_);
  } catch (const ERuntimeError&) {
    // A count gone wrong must not stop the tree from being freed.
  }
  ValueArena::Free(storage_, sizeof(TValue));
}

void TGlobalValue::InitPass(TInitContext& context) {
  ++context.Done;
  if (!valueText.empty()) EvaluateSource(name + "=" + valueText + ";");
}

void TGlobalValue::WriteTags(std::vector<std::string>& lines, const std::string& indent) {
  std::string current;
  TResource* root = RootResource();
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
  if (storage_->tag == vtObject || storage_->tag == vtNative) SetNull(*storage_);
}

void TGlobalValue::Mark() {
  TResource::Mark();
  MarkValue(*storage_);
}

TfParam::TfParam(std::string paramName, std::string value) : valueText(std::move(value)) {
  name = std::move(paramName);
}

void TfParam::WriteTags(std::vector<std::string>& lines, const std::string& indent) {
  lines.push_back(indent + "<param name=\"" + name + "\" value=\"" + EscapeTagValue(valueText) + "\"/>");
}

}  // namespace vorda

/*
 * Turns a tag read from a resource file into a script object of the class the tag names, runs that
 * object's onInit during initialisation passes, and writes it back as a tag with its string
 * fields. The constructor makes the object and links it to this resource through "_generator".
 * InitPass and WriteTags act only while HasObject holds, that is when the constructor got as far
 * as making the object and the script value still holds an object.
 */
#include "resources/custom_resource.h"

#include <algorithm>

#include "resources/paths.h"
#include "resources/resource_tree.h"
#include "resources/sgml.h"
#include "runtime/classes/class_record.h"
#include "runtime/globals.h"
#include "runtime/objects.h"
#include "tools/report/messages.h"
#include "tools/report/system_log.h"

namespace vorda {

TCustomResource::TCustomResource(const TSGML& node) : tagName_(node.tagName) {
  const std::string& tag = node.tagName;
  // This check comes before any class lookup: such a node gets no object, so initialisation counts
  // it done and saving writes nothing for it.
  if (tag == "Ranking" && !node.Attribute("browserURL").empty()) {
    tools::ReportError(tools::Translate("This page are created by older version of Vorda: Ranking on the Net disabled."),
                       nullptr, true);
    return;
  }
  // The tag names the object's class; short names resolve through the aliases.
  TResource* root = RootResource();
  auto* cls = root ? dynamic_cast<TRTTI*>(root->Lookup(tag)) : nullptr;
  // A tag that resolves to no class, or to one not compiled, leaves the resource without an object
  // and skips every later step here.
  if (!cls || !cls->compiled) return;
  TfObject* object = NewInstance(cls);
  SetObject(ScriptValue(), object);
  madeObject_ = true;
  SetMember(object, "_generator", TValue::Native(GetHandle()));
  if (!node.children) return;
  for (const auto& child : *node.children) {
    // Only "resinst" children of type "string" are applied, and only to fields the class has; any
    // other child is passed over without a message.
    if (child->tagName != "resinst" || child->Attribute("type") != "string") continue;
    if (TValue* field = MemberSlot(object, child->Attribute("name"))) SetObject(*field, NewString(child->Attribute("value")));
  }
}

bool TCustomResource::HasObject() { return madeObject_ && ScriptValue().tag == vtObject; }

void TCustomResource::InitPass(TInitContext& context) {
  if (!HasObject()) {
    ++context.Done;
    return;
  }
  SetGlobal("$_tmp_val1", ScriptValue());
  bool ran = EvaluateSource("$_tmp_val2=$_tmp_val1.onInit();");
  SetGlobal("$_tmp_val1", TValue::Int(0));
  // A failed "onInit" assigned nothing: "$_tmp_val2" still holds whatever
  // the last resource answered.
  if (!ran) {
    ++context.Failed;
    return;
  }
  TValue* answer = GlobalSlot("$_tmp_val2");
  // A missing global counts as -1 and, like any answer outside 0 to 3, is counted nowhere; for
  // example an onInit answering 2 adds one to Done.
  switch (answer ? ToInt(*answer) : -1) {
    case 0:
    case 1:
      ++context.Pending;
      break;
    case 2:
      ++context.Done;
      break;
    case 3:
      ++context.Failed;
      break;
    default:
      break;
  }
}

void TCustomResource::WriteTags(std::vector<std::string>& lines, const std::string&) {
  if (!HasObject()) return;
  TfObject* object = ObjectOf(ScriptValue());
  TRTTI* cls = object->Class();
  TSGML node;
  node.tagName = cls->Name();
  node.attributes = {"name=" + name, "src=" + MakeRelative(sourcePath, BaseDirectory())};
  node.children.emplace();
  // The count is the smaller of the member names and the 8-byte slots after the object header; an
  // instance 24 bytes larger than the header holds at most 3 fields, however many names exist.
  int32_t fields = std::min(cls->Members().NameCount(),
                            (cls->instanceSize - static_cast<int32_t>(TfObject::kHeaderSize)) / 8);
  for (int32_t i = 0; i < fields; ++i) {
    // Only string fields are written, the one kind the constructor reads back from "resinst".
    const std::string* text = StringObjectText(object->Member(i));
    if (!text) continue;
    auto field = std::make_unique<TSGML>();
    field->tagName = "resinst";
    field->attributes = {"type=string", "name=" + cls->Members().NameAt(i), "value=" + *text};
    node.children->push_back(std::move(field));
  }
  lines.push_back(WriteSGML(node, ""));
}

TResource* MakeCustomResource(const TSGML& node) {
  // The prefixed class only marks the tag as custom; the object's own class is looked up by the
  // bare tag name in the constructor.
  if (!FindClass(kCustomResourceClassPrefix + node.tagName)) return nullptr;
  return new TCustomResource(node);
}

}  // namespace vorda

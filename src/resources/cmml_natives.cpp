#include "resources/cmml_natives.h"

#include "resources/cmml_node.h"
#include "resources/tag_text_reader.h"
#include "runtime/globals.h"
#include "runtime/native_interface.h"
#include "runtime/objects.h"
#include "runtime/runtime_error.h"

namespace vorda {
namespace {

TCmmlNode* NodeObjectOf(const TValue& value) {
  return value.tag == vtNative ? ResolveHandleAs<TCmmlNode>(value.payload) : nullptr;
}

// Reads the first tag of a text; a text without a tag is the run-time
// error "Tag Error".
std::unique_ptr<TSGML> ReadNode(std::string_view text) {
  size_t position = 0;
  try {
    return ReadTagText(text, position);
  } catch (const ETagError& error) {
    RaiseRuntimeError(error.what());
  }
}

// A new CMML object for the node into `result`: the kernel library's
// constructor takes a native node and keeps a handle of its own, so the one
// passed here goes again at once. The temporary globals are cleared so that
// they keep no object alive.
void Wrap(const TCmmlNode& owner, TSGML& node, TValue& result) {
  auto passed = std::make_unique<TCmmlNode>(owner.ShareFor(node));
  SetGlobal("$_tmp_cmml2", TValue::Native(passed->GetHandle()));
  bool made = EvaluateSource("$_tmp_cmml=new CMML($_tmp_cmml2);");
  SetGlobal("$_tmp_cmml2", TValue::Int(0));
  Assign(result, made ? GlobalSlot("$_tmp_cmml") : nullptr);
  SetGlobal("$_tmp_cmml", TValue::Int(0));
}

// (argument): the node for a new CMML object: a native node is shared
// (each object holds a handle of its own, which its destructor frees), a
// string is read as tag text, anything else makes an empty node "cmml".
void Make(TValue* p, int32_t argc, int32_t) {
  const TValue none{};
  const TValue& argument = argc >= 1 ? Arg(p, 1) : none;
  std::shared_ptr<TSGML> node;
  if (TCmmlNode* given = NodeObjectOf(argument)) {
    node = given->Share();
  } else if (const std::string* text = StringObjectText(argument)) {
    node = ReadNode(*text);
  } else {
    node = std::make_shared<TSGML>();
    node->tagName = "cmml";
  }
  SetNative(*p, new TCmmlNode(std::move(node)));
}

// (node): lets the object's handle go; the tree goes with its last handle.
void Free(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  delete NodeObjectOf(Arg(p, 1));
}

void GetTagName(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TSGML* node = CmmlNodeOf(Arg(p, 1))) SetText(p, node->tagName);
}

// (node, name): the attribute's value, empty when the node has none.
void GetAttr(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  if (TSGML* node = CmmlNodeOf(Arg(p, 1))) SetText(p, node->Attribute(ToText(Arg(p, 2))));
}

// (node, name, value): replaces the attribute of that name, or adds it.
void SetAttr(TValue* p, int32_t argc, int32_t) {
  if (argc < 3) return;
  if (TSGML* node = CmmlNodeOf(Arg(p, 1))) node->SetAttribute(ToText(Arg(p, 2)), ToText(Arg(p, 3)));
}

void SetTagName(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  if (TSGML* node = CmmlNodeOf(Arg(p, 1))) node->tagName = ToText(Arg(p, 2));
}

// (node, tag name): a new child read from "<" + tag name + "/>", appended
// to the node's children; answers a new CMML object for it.
void AddSubItem(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  TCmmlNode* parent = NodeObjectOf(Arg(p, 1));
  if (!parent) return;
  std::unique_ptr<TSGML> child = ReadNode("<" + ToText(Arg(p, 2)) + "/>");
  TSGML& node = parent->Node();
  if (!node.children) node.children.emplace();
  TSGML& added = *node.children->emplace_back(std::move(child));
  Wrap(*parent, added, *p);
}

// (node): a new Array of new CMML objects, one per child in order.
void GetSubItems(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TCmmlNode* parent = NodeObjectOf(Arg(p, 1));
  if (!parent || !EvaluateSource("$_tmp_cmml_list=new Array();")) return;
  if (parent->Node().children) {
    // A child's object may run script (its constructor), which could add
    // children to this very node: the list is walked by index.
    for (size_t i = 0; i < parent->Node().children->size(); ++i) {
      TValue item{};
      Wrap(*parent, *(*parent->Node().children)[i], item);
      SetGlobal("$_tmp_cmml", item);
      Release(item);
      if (!EvaluateSource("$_tmp_cmml_list.add($_tmp_cmml);")) break;
    }
  }
  SetGlobal("$_tmp_cmml", TValue::Int(0));
  Assign(*p, GlobalSlot("$_tmp_cmml_list"));
  SetGlobal("$_tmp_cmml_list", TValue::Int(0));
}

// (node): the node written as tag text.
void ToTagText(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TSGML* node = CmmlNodeOf(Arg(p, 1))) SetText(p, WriteSGML(*node, ""));
}

constexpr NativeEntry kCmml[] = {
    {"_n_getTagName", GetTagName}, {"_n_getAttr", GetAttr},         {"_n_setAttr", SetAttr},
    {"_n_setTagName", SetTagName}, {"_n_addSubItem", AddSubItem},   {"_n_getSubItems", GetSubItems},
    {"_n_make", Make},             {"_n_free", Free},               {"_n_toText", ToTagText},
};
constexpr NativeGroup kCmmlGroup{"classes.lang.CMML", kCmml};

}  // namespace

const NativeGroup& CmmlNatives() { return kCmmlGroup; }

TSGML* CmmlNodeOf(const TValue& value) {
  TCmmlNode* object = NodeObjectOf(value);
  return object ? &object->Node() : nullptr;
}

}  // namespace vorda

/*
 * Turns a "generator" tag into a generator and brings its object up over two initialisation
 * passes. The tag's attributes are split into constructor arguments and field values. Create
 * evaluates "$name=new Class(args)"; a later pass's SetUp assigns the field values, hands the
 * object this generator and calls onGenerate. `state` carries the step from one pass to the next.
 * WriteTags turns the entries back into a tag, and the destructor unhooks the object from this
 * generator.
 */
#include "resources/generator.h"

#include "resources/resources_context.h"

#include "resources/paths.h"
#include "resources/regexp.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "resources/sgml.h"
#include "runtime/classes/class_record.h"
#include "runtime/globals.h"
#include "runtime/objects.h"
#include "runtime/runtime_error.h"
#include "tools/report/messages.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

// Tells "const_" and "inst_" attributes from the others.
TBRegExp& AttributeMatcher() { return Resources().attributeMatcher; }

// Linear, exact-name search answering the first match or nullptr, so with two entries of one name
// the earlier one is used.
const GeneratorEntry* FindEntry(const std::vector<GeneratorEntry>& entries, const std::string& entryName) {
  for (const GeneratorEntry& entry : entries)
    if (entry.name == entryName) return &entry;
  return nullptr;
}

// Every evaluated text starts from the root class.
constexpr const char* kScriptHead = "extends classes.lang.Object;\r\n";

}  // namespace

// Each attribute is split at its first '='; one with no '=' gets an empty value, and it gets
// offset -1 when there are fewer offsets than attributes. For example, "const_x=5" becomes the
// argument {"x", "5"}. Attributes with neither prefix, such as classname, are kept in neither
// list.
TGenerator::TGenerator(const TSGML& node) : className(node.Attribute("classname")) {
  TBRegExp& matcher = AttributeMatcher();
  for (size_t i = 0; i < node.attributes.size(); ++i) {
    const std::string& attribute = node.attributes[i];
    size_t equals = attribute.find('=');
    std::string attributeName = attribute.substr(0, equals);
    std::string value = equals == std::string::npos ? std::string() : attribute.substr(equals + 1);
    int32_t offset = i < node.attributeOffsets.size() ? node.attributeOffsets[i] : -1;
    if (matcher.Match("/^const_(.*)/", attributeName))
      constructorArguments.push_back({matcher.Item(1), value, offset});
    else if (matcher.Match("/^inst_(.*)/", attributeName))
      fieldValues.push_back({matcher.Item(1), value, offset});
  }
}

TGenerator::~TGenerator() {
  // Only a "$" name can be a global holding this generator's object.
  if (name.empty() || name[0] != '$') return;
  // Only a global that exists: a generator going away creates nothing.
  TResourceList* globals = FindList("usrglobal");
  TResource* global = globals ? globals->Find(name) : nullptr;
  TValue* value = global ? global->ValueRef() : nullptr;
  TfObject* object = value ? ObjectOf(*value) : nullptr;
  TValue* field = object ? MemberSlot(object, "_generator") : nullptr;
  if (!field) return;
  // The object is unhooked only when its field still holds this generator's own handle; a field
  // holding another generator is left alone and logged as unmatched.
  if (field->tag == vtNative && field->payload == GetHandle()) {
    SetNull(*field);  // a native value holds no count
    tools::PrintLine("TGenerator.Destroy :" + name + " matched.");
  } else {
    tools::PrintLine("TGenerator.Destroy : " + name + " UNmatched.");
  }
}

TRTTI* TGenerator::Class() const { return FindClass(className); }

// Only the first entry of that name is removed. For example, with [a, b], SetFieldValue("a", "3")
// gives [b, a=3] with a's old offset, while an empty source only removes it.
void TGenerator::SetFieldValue(const std::string& fieldName, const std::string& source) {
  int32_t offset = -1;  // the attribute of that name keeps its place in the file
  for (auto entry = fieldValues.begin(); entry != fieldValues.end(); ++entry) {
    if (entry->name == fieldName) {
      offset = entry->offset;
      fieldValues.erase(entry);
      break;
    }
  }
  if (!source.empty()) fieldValues.push_back({fieldName, source, offset});
}

void TGenerator::Create() {
  TRTTI* cls = Class();
  // ClassMissing is set before the check so that the early return leaves it; Failed is set once
  // the class is known, and only a successful evaluation turns it into Created.
  state = State::ClassMissing;
  if (!cls) {
    tools::ReportError(tools::Translate("Class") + className + tools::Translate(" does not exist. Cannot create."),
                       nullptr, true);
    return;
  }
  if (!cls->compiled) RaiseRuntimeError(className + tools::Translate(" has not compiled yet. Cannot create Object."));
  state = State::Failed;
  // The constructor's parameters in order, each from the argument of its
  // name or null.
  std::string arguments;
  // For constructor parameters (x, y) with only const_y=2 given, the text is "$obj=new
  // Foo(null,2);". A constructor that is not a TNormalFunction gets no arguments.
  if (auto* constructor = dynamic_cast<TNormalFunction*>(cls->Constructor())) {
    for (const std::string& parameter : constructor->parameterNames) {
      if (!arguments.empty()) arguments += ",";
      const GeneratorEntry* argument = FindEntry(constructorArguments, parameter);
      arguments += argument ? argument->value : "null";
    }
  }
  if (EvaluateSource(kScriptHead + name + "=new " + className + "(" + arguments + ");\r\n")) state = State::Created;
}

void TGenerator::SetUp() {
  // The handle goes into "$_tmp_gen" before the script runs, because the script can name the
  // generator only through that global.
  SetGlobal("$_tmp_gen", TValue::Native(GetHandle()));
  TRTTI* cls = Class();
  if (!cls) return;
  std::string script = kScriptHead;
  for (const GeneratorEntry& entry : fieldValues)
    if (cls->MemberExists(entry.name)) script += name + "." + entry.name + "=" + entry.value + ";\r\n";
  script += name + ".setGenerator($_tmp_gen);\r\n" + name + ".onGenerate();\r\n";
  // Success brings the state back to NotCreated, so a later pass starts by creating the object
  // again.
  state = EvaluateSource(script) ? State::NotCreated : State::Failed;
}

// Over two passes: NotCreated leads to Create, then Created and counted pending; then SetUp leads
// to NotCreated, counted done. ClassMissing and Failed run neither step and count as failed on
// every later pass.
void TGenerator::InitPass(TInitContext& context) {
  if (state == State::NotCreated)
    Create();
  else if (state == State::Created)
    SetUp();
  // Done once set up (ready to be created again by a later pass of the same
  // initialisation), pending while created but not set up.
  if (state == State::NotCreated)
    ++context.Done;
  else if (state == State::Created)
    ++context.Pending;
  else
    ++context.Failed;
}

void TGenerator::WriteTags(std::vector<std::string>& lines, const std::string&) {
  // Runs before the line is built so that what onSaveToGen writes back lands in fieldValues. The
  // "if" skips the call when the global is null.
  EvaluateSource("if (" + name + ") " + name + ".onSaveToGen();");
  std::string line = "<generator className=\"" + className + "\" name=\"" + name + "\"";
  // The source path is stored relative to the base directory.
  if (!sourcePath.empty()) line += " src=\"" + MakeRelative(sourcePath, BaseDirectory()) + "\"";
  for (const GeneratorEntry& entry : fieldValues) line += " inst_" + entry.name + "=\"" + EscapeTagValue(entry.value) + "\"";
  for (const GeneratorEntry& entry : constructorArguments)
    line += " const_" + entry.name + "=\"" + EscapeTagValue(entry.value) + "\"";
  lines.push_back(line + "/>");
}

void RegisterGeneratorTag() {
  RegisterTagMaker("generator", [](const TSGML& node, const std::string&) -> TResource* { return new TGenerator(node); });
}

}  // namespace vorda

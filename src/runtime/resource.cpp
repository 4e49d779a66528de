/*
 * Default behaviour of `TResource`: most virtual operations are no-ops or answer nullptr for
 * derived resources to override. Each resource owns one `TValue` slot in the value arena for its
 * script object, which `ScriptObject` fills on first use by evaluating source through the globals
 * "$_1"/"$_2", which `Mark` keeps alive and which the destructor tells "onDestroy". `Lookup`
 * resolves dotted names by recursing through `Find`, with extra fallbacks only at the root.
 * `Initialize` repeats `InitPass` until nothing is pending. The root and the services are reached
 * through the active kernel's `Runtime()`.
 */
#include "runtime/resource.h"

#include "runtime/runtime_context.h"

#include <utility>

#include "runtime/classes/alias.h"
#include "runtime/classes/class_record.h"
#include "runtime/collector.h"
#include "runtime/globals.h"
#include "runtime/runtime_error.h"
#include "tools/report/messages.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {


// The folder of a kernel path: everything before its last backslash, without
// a trailing backslash.
std::string FolderOf(std::string path) {
  // A trailing backslash is dropped first, so "a\b\" gives "a", while "a\b\c.txt" gives "a\b"; a
  // path with no backslash gives "".
  if (!path.empty() && path.back() == '\\') path.pop_back();
  size_t slash = path.rfind('\\');
  path.erase(slash == std::string::npos ? 0 : slash);
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

}  // namespace

ResourceServices& Services() { return Runtime().resourceServices; }

TResource* RootResource() { return Runtime().root; }
void SetRootResource(TResource* root) { Runtime().root = root; }

TResource::TResource(NativeKind kind)
    : NativeObject(kind), scriptValue_(static_cast<TValue*>(ValueArena::Allocate(sizeof(TValue)))) {}

TResource::~TResource() {
  // The root pointer is cleared so it never points at a freed resource; `Find` is checked for
  // null, so a resource can also be destroyed when no runtime is found.
  if (RuntimeContext* runtime = ActiveContext<RuntimeContext>::Find(); runtime && runtime->root == this)
    runtime->root = nullptr;
  if (scriptValue_->tag == vtObject) {
    // Errors from "onDestroy" are reported here rather than rethrown, because an exception
    // escaping a destructor would terminate the program.
    try {
      SetGlobal("$_1", *scriptValue_);
      EvaluateSource("$_1.onDestroy();");
      // Replacing the object value with the integer 0 drops it before the slot goes back to the
      // arena.
      SetInt(*scriptValue_, 0);
    } catch (const ERuntimeError& error) {
      tools::ReportError(error.what(), nullptr, false);
    }
  }
  ValueArena::Free(scriptValue_, sizeof(TValue));
}

void TResource::Rename(std::string newName) {
  std::string oldName = std::exchange(name, std::move(newName));
  if (parent) parent->ChildRenamed(this, oldName);
}

std::unique_ptr<TIterator> TResource::Iterator() { return nullptr; }
void TResource::Add(TResource*) {}
TResource* TResource::Find(std::string_view) { return nullptr; }
TValue* TResource::ValueRef() { return nullptr; }

// Made once: later calls return the stored object. If "$_2" is not found, the slot is returned
// unchanged.
TValue& TResource::ScriptObject() {
  if (scriptValue_->tag != vtObject) {
    SetGlobal("$_1", TValue::Native(GetHandle()));
    EvaluateSource("$_2=new BuiltInResource($_1);");
    if (TValue* made = GlobalSlot("$_2")) Assign(*scriptValue_, made);
  }
  return *scriptValue_;
}

// "a.b.c" finds child "a" and asks it for "b.c". An unknown head gives nullptr, and a trailing dot
// ("a.") returns the child itself because the rest is empty.
TResource* TResource::Lookup(std::string_view dottedName) {
  if (dottedName.empty()) return this;
  size_t dot = dottedName.find('.');
  std::string_view head = dottedName.substr(0, dot);
  TResource* child = Find(head);
  if (dot != std::string_view::npos) return child ? child->Lookup(dottedName.substr(dot + 1)) : nullptr;
  // Only a miss at the root goes on to the fallbacks. `dottedName[0]` below is safe because empty
  // names returned at the top.
  if (child || this != Runtime().root) return child;
  // At the root: short class names, then "$" globals made on first mention.
  if (TRTTI* cls = TAlias::Instance().GetAlias(dottedName)) return cls;
  // Without an installed `globalFor` service, a "$" name that the root does not hold stays
  // unresolved.
  if (dottedName[0] == '$' && Services().globalFor) return Services().globalFor(dottedName);
  return nullptr;
}

void TResource::Remove(TResource*) {}

bool TResource::Initialize() {
  // Starting at -1 means the first pass can never look like a pass without progress. The base
  // `InitPass` leaves every counter at 0, so the base class returns true after one pass.
  int32_t previous = -1;
  for (;;) {
    TInitContext context;
    InitPass(context);
    if (context.Failed > 0) {
      std::string message = tools::Translate("Initialization Failed");
      tools::PrintLine(message);
      RaiseRuntimeError(message);
    }
    // A pass that readies no more resources than the previous one cannot finish, so the loop
    // raises instead of spinning forever.
    if (context.Done == previous) RaiseRuntimeError(tools::Translate("Recursive Inheritance"));
    previous = context.Done;
    if (context.Pending == 0) return true;
  }
}

void TResource::InitPass(TInitContext&) {}

void TResource::CommonDir(std::string& directory) {
  // Nothing changes when either path is empty or no `commonDirectory` service is installed;
  // otherwise `directory` narrows to the folder shared with this resource's source folder.
  if (sourcePath.empty() || directory.empty() || !Services().commonDirectory) return;
  directory = Services().commonDirectory(directory, FolderOf(sourcePath));
}

void TResource::Rebase(const std::string&, const std::string&) {}
void TResource::WriteTags(std::vector<std::string>&, const std::string&) {}

void TResource::ReleaseValues() {
  // The reference is dropped without release: the objects go with the page.
  if (scriptValue_->tag == vtObject || scriptValue_->tag == vtNative) SetNull(*scriptValue_);
}

void TResource::Attached(TResource*) {}
// Keeps the script object alive through collections for as long as the resource exists.
void TResource::Mark() { MarkValue(*scriptValue_); }
void TResource::Sweep() {}

void TResource::ListNames(std::vector<std::string>& lines, const std::string& fullName) { lines.push_back(fullName); }

void TResource::ForEach(TResourceIterator& visitor) { visitor.Visit(this); }

// Copies by writing the resource's own tags, joining them with CRLF line ends and parsing them
// back. Without a `parseTags` service the answer is nullptr.
TResource* TResource::Clone() {
  std::vector<std::string> lines;
  WriteTags(lines, "");
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return Services().parseTags ? Services().parseTags(text) : nullptr;
}

std::string FullName(const TResource* resource) {
  if (resource->parent && resource->parent != Runtime().root) return FullName(resource->parent) + "." + resource->name;
  return resource->name;
}

}  // namespace vorda

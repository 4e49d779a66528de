// The base of everything the kernel knows by name (`TResource`): script
// classes, global variables, parameters, page generators, sprite patterns,
// modules. Resources form one tree under a root; scripts and native code
// find them by dotted names ("usr.classes", "classes.lang.Object"). The
// containers and leaves of the tree, its tag files and the operations by
// dotted name live with the resources subsystem; classes derive from this
// base here, so that the interpreter can use them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_encoding.h"
#include "runtime/native_object.h"
#include "runtime/value.h"

namespace vorda {

class TResource;

// Counters of one initialisation pass.
struct TInitContext {
  int32_t Pending = 0;  // not ready yet: another pass is needed
  int32_t Done = 0;     // ready
  int32_t Failed = 0;   // failed
};

class TResourceIterator {
 public:
  virtual ~TResourceIterator() = default;
  virtual void Visit(TResource* resource) = 0;
};

class TIterator {
 public:
  virtual ~TIterator() = default;
  virtual bool HasNext() = 0;
  virtual TResource* Next() = 0;
  virtual void DeleteCurrent() = 0;
};

class TResource : public NativeObject {
 public:
  explicit TResource(NativeKind kind = NativeKind::Resource);
  // A script object standing for the resource is told "onDestroy" first.
  ~TResource() override;

  const char* KindName() const override { return "TResource"; }
  static bool MatchesKind(NativeKind k) {
    return k == NativeKind::Resource || k == NativeKind::Class || k == NativeKind::Global;
  }

  std::string sourcePath;  // absolute kernel path of the file it was read from, or empty
  // Set before the resource joins a list; afterwards through Rename, so that
  // the list keeps finding it by name.
  std::string name;
  TResource* parent = nullptr;  // the list holding it; not owned
  // Where the resource's tag stands in the tag file it was read from (the
  // file of the nearest list above it with a source path): a byte offset in
  // that file's text, for reports that point into a page; -1 when unknown.
  int32_t tagOffset = -1;
  // How the file read as this resource was written (a page, a project):
  // saving writes it back the same way.
  platform::TextFileFormat sourceFormat;

  // Gives the resource a new name and tells the list holding it.
  void Rename(std::string newName);

  // The resource's script object (a counted object value once made).
  TValue& ScriptValue() { return *scriptValue_; }

  // ---- the virtual operations, in slot order ----
  virtual std::unique_ptr<TIterator> Iterator();
  virtual void Add(TResource* child);
  virtual TResource* Find(std::string_view childName);
  virtual TValue* ValueRef();
  virtual TValue& ScriptObject();
  virtual TResource* Lookup(std::string_view dottedName);
  virtual void Remove(TResource* child);
  virtual bool Initialize();
  virtual void InitPass(TInitContext& context);
  virtual void CommonDir(std::string& directory);
  virtual void Rebase(const std::string& oldBase, const std::string& newBase);
  virtual void WriteTags(std::vector<std::string>& lines, const std::string& indent);
  virtual void ReleaseValues();
  virtual void Attached(TResource* list);
  virtual void Mark();
  virtual void Sweep();
  virtual void ListNames(std::vector<std::string>& lines, const std::string& fullName);
  virtual void ForEach(TResourceIterator& visitor);
  virtual TResource* Clone();

  // Called before a list frees the resource; a class with live objects
  // refuses by raising.
  virtual void CheckRemovable() {}
  // Called on the list holding `child` after the child was renamed.
  virtual void ChildRenamed(TResource* /*child*/, std::string_view /*oldName*/) {}

 private:
  TValue* scriptValue_;
};

// "parent.full.name" + "." + name, or the name alone for children of the
// root, the root and detached resources.
std::string FullName(const TResource* resource);

// The root of the tree (the top element of the kernel resource file).
TResource* RootResource();
void SetRootResource(TResource* root);

// What the base needs from the subsystems above it, installed by them.
struct ResourceServices {
  // The global variable resource of a "$" name that the root does not hold
  // (found or created in "usrglobal"), or nullptr.
  std::function<TResource*(std::string_view name)> globalFor;
  // A new resource made from tag text with the current base directory.
  std::function<TResource*(const std::string& tagText)> parseTags;
  // The deepest folder holding both paths (kernel paths).
  std::function<std::string(const std::string& a, const std::string& b)> commonDirectory;
  // A path as written into tags: relative to the current base directory.
  std::function<std::string(const std::string& path)> relativeToBase;
};
ResourceServices& Services();

}  // namespace vorda

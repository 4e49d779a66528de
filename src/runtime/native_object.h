// Native objects and their handle table. Everything a `vtNative` value can
// designate (element lists, native strings, processes, hashtables, classes,
// methods and the other resources) derives from NativeObject and has a 32-bit
// handle: its index in one table. A handle that names no live entry resolves
// to nothing, never to memory the runtime does not own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorda {

using Handle = uint32_t;  // 0 is "none"

// A cheap type tag, so that hot paths can check what a handle designates
// without a dynamic cast.
enum class NativeKind : uint8_t {
  Other,
  Class,           // TRTTI
  NormalFunction,  // TNormalFunction, TConstructor, TDestructor
  NativeFunction,  // TNativeFunction
  Process,         // TProcess
  List,            // TList
  String,          // TfString
  Resource,        // TResource and its kinds other than classes and globals
  Global,          // TGlobalValue
};

class NativeObject {
 public:
  explicit NativeObject(NativeKind kind = NativeKind::Other);
  virtual ~NativeObject();
  NativeObject(const NativeObject&) = delete;
  NativeObject& operator=(const NativeObject&) = delete;

  // The kind's class name, what `ToText` shows for a native value
  // ("TList", "TfString", "TProcess", "TRTTI", ...).
  virtual const char* KindName() const = 0;

  Handle GetHandle() const { return handle_; }
  NativeKind Kind() const { return kind_; }

 protected:
  // For an object kept for reuse after its owner let it go: its handle stops
  // designating it (handle 0) until it is registered again, with whatever
  // handle a new object would get.
  void Unregister();
  void Register();

 private:
  Handle handle_;
  NativeKind kind_;
};

namespace handle_detail {
// The table outlives every static destructor, so that native objects still
// alive when the program ends stay reachable (and never dangle).
union HandleTable {
  std::vector<NativeObject*> entries;
  HandleTable() : entries{nullptr} {}  // entry 0 is "none"
  ~HandleTable() {}
};
extern HandleTable g_table;
}

// The native object designated by a handle, or nullptr.
inline NativeObject* ResolveHandle(Handle handle) {
  const auto& table = handle_detail::g_table.entries;
  return handle < table.size() ? table[handle] : nullptr;
}

// The object designated by a handle when it is a T, else nullptr. Classes
// that declare `static bool MatchesKind(NativeKind)` are checked by their tag.
template <class T>
T* ResolveHandleAs(Handle handle) {
  NativeObject* object = ResolveHandle(handle);
  if constexpr (requires(NativeKind k) { T::MatchesKind(k); }) {
    return object && T::MatchesKind(object->Kind()) ? static_cast<T*>(object) : nullptr;
  } else {
    return dynamic_cast<T*>(object);
  }
}

size_t LiveNativeObjects();

}  // namespace vorda

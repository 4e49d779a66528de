// Methods: the `TFunction` family. A class's method list holds them; a
// method is shared by the lists of the classes that inherit it and lives as
// long as one list holds it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/bytecode/compiled_info.h"
#include "runtime/native_object.h"
#include "runtime/native_routine.h"
#include "runtime/symbols.h"

namespace vorda {

class TRTTI;
struct TValue;

class TFunction : public NativeObject {
 public:
  TFunction(TRTTI* owner, Symbol name, NativeKind kind);
  static bool MatchesKind(NativeKind k) { return k == NativeKind::NormalFunction || k == NativeKind::NativeFunction; }
  ~TFunction() override;

  TRTTI* Owner() const { return owner_; }
  Symbol Name() const { return name_; }
  const std::string& NameText() const { return SymbolName(name_); }

  // Method lists count their holders; the last holder's release destroys it.
  void AddHolder() { ++holders_; }
  void DropHolder();

  // Read from the kind tag: calls ask this on every dynamic call.
  bool IsNative() const { return Kind() == NativeKind::NativeFunction; }
  virtual bool IsConstructor() const { return false; }
  virtual bool IsDestructor() const { return false; }

 private:
  TRTTI* owner_;
  int32_t holders_ = 0;
  Symbol name_;
};

class TNormalFunction : public TFunction {
 public:
  TNormalFunction(TRTTI* owner, Symbol name) : TFunction(owner, name, NativeKind::NormalFunction) {}
  static bool MatchesKind(NativeKind k) { return k == NativeKind::NormalFunction; }
  const char* KindName() const override { return "TNormalFunction"; }

  std::vector<std::string> parameterNames;  // a parameter's slot is its index
  std::vector<std::string> localNames;      // a local's slot is its index

  int32_t LocalCount() const { return static_cast<int32_t>(localNames.size()); }
  TCompiledInfo* Code() const { return code_.get(); }
  void SetCode(std::unique_ptr<TCompiledInfo> code) { code_ = std::move(code); }

 private:
  std::unique_ptr<TCompiledInfo> code_;
};

class TConstructor : public TNormalFunction {
 public:
  using TNormalFunction::TNormalFunction;
  const char* KindName() const override { return "TConstructor"; }
  bool IsConstructor() const override { return true; }
};

class TDestructor : public TNormalFunction {
 public:
  using TNormalFunction::TNormalFunction;
  const char* KindName() const override { return "TDestructor"; }
  bool IsDestructor() const override { return true; }
};

class TNativeFunction : public TFunction {
 public:
  // Starts with the stub that raises "native Method is not implemented.".
  TNativeFunction(TRTTI* owner, Symbol name);
  static bool MatchesKind(NativeKind k) { return k == NativeKind::NativeFunction; }
  const char* KindName() const override { return "TNativeFunction"; }

  NativeRoutine routine;
};

// The routine of an unbound native method.
void NativeNotImplemented(TValue* p, int32_t argc, int32_t reserved);

}  // namespace vorda

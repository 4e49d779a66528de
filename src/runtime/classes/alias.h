// The alias table (`TAlias`): short class names (a class resource's own
// name) mapped to classes, so that "Hero" finds "usr.classes.Hero". The
// first class of a name keeps it; names compare without letter case.
#pragma once

#include <string>
#include <string_view>

#include "platform/ascii_case.h"

namespace vorda {

class TRTTI;

class TAlias {
 public:
  static TAlias& Instance();

  // Replaces the class of a name already present, else adds the pair.
  void AddAlias(std::string_view name, TRTTI* cls);
  TRTTI* GetAlias(std::string_view name) const;
  // Removes the entry named like the class, if any.
  void DeleteAlias(const TRTTI* cls);

 private:
  // One entry per name: a name is found without walking the table, which
  // every name a compiled class uses (not a local, parameter or global) asks.
  platform::MapIgnoringAsciiCase<TRTTI*> entries_;
};

}  // namespace vorda

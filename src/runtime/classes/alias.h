// The alias table (`TAlias`): short class names (a class resource's own
// name) mapped to classes, so that "Hero" finds "usr.classes.Hero". The
// first class of a name keeps it; names compare without letter case.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorda {

class TRTTI;

class TAlias {
 public:
  static TAlias& Instance();

  // Replaces the class of a name already present, else appends the pair.
  void AddAlias(std::string_view name, TRTTI* cls);
  TRTTI* GetAlias(std::string_view name) const;
  // Removes the entry named like the class, if any.
  void DeleteAlias(const TRTTI* cls);

 private:
  std::vector<std::pair<std::string, TRTTI*>> entries_;
};

}  // namespace vorda

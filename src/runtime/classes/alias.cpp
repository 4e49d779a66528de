#include "runtime/classes/alias.h"

#include "runtime/classes/class_record.h"

namespace vorda {

TAlias& TAlias::Instance() {
  static TAlias table;
  return table;
}

void TAlias::AddAlias(std::string_view name, TRTTI* cls) {
  auto found = entries_.find(name);
  if (found != entries_.end())
    found->second = cls;
  else
    entries_.emplace(std::string(name), cls);
}

TRTTI* TAlias::GetAlias(std::string_view name) const {
  auto found = entries_.find(name);
  return found != entries_.end() ? found->second : nullptr;
}

void TAlias::DeleteAlias(const TRTTI* cls) {
  auto found = entries_.find(std::string_view(cls->Name()));
  if (found != entries_.end()) entries_.erase(found);
}

}  // namespace vorda

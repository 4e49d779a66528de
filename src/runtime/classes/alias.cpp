/*
 * Keeps the alias table in the runtime context. Names are looked up in one step, without letter
 * case.
 */
#include "runtime/classes/alias.h"

#include "runtime/classes/class_record.h"
#include "runtime/runtime_context.h"

namespace vorda {

TAlias& TAlias::Instance() { return Runtime().aliases; }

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
  // The entry is found by the class's name alone. The class it maps to is not compared.
  auto found = entries_.find(std::string_view(cls->Name()));
  if (found != entries_.end()) entries_.erase(found);
}

}  // namespace vorda

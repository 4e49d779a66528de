/*
 * A single name-to-class table whose names match ignoring ASCII case. Adding a name already
 * present replaces its class, and looking up an unknown name answers null.
 */
#include "runtime/alias.h"
#include "platform/ascii_case.h"

#include "runtime/class_record.h"

namespace vorda {
namespace {
bool SameName(std::string_view a, std::string_view b) { return platform::EqualIgnoringAsciiCase(a, b); }
}  // namespace

TAlias& TAlias::Instance() {
  static TAlias table;
  return table;
}

void TAlias::AddAlias(std::string_view name, TRTTI* cls) {
  for (auto& entry : entries_) {
    if (SameName(entry.first, name)) {
      entry.second = cls;
      return;
    }
  }
  entries_.emplace_back(std::string(name), cls);
}

TRTTI* TAlias::GetAlias(std::string_view name) const {
  for (const auto& entry : entries_)
    if (SameName(entry.first, name)) return entry.second;
  return nullptr;
}

void TAlias::DeleteAlias(const TRTTI* cls) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    // The match is by the class's name, not its pointer, so an entry of that name is removed
    // whatever class it maps to.
    if (SameName(it->first, cls->Name())) {
      entries_.erase(it);
      return;
    }
  }
}

}  // namespace vorda

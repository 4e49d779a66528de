#include "runtime/classes/alias.h"

#include "platform/ascii_case.h"
#include "runtime/classes/class_record.h"

namespace vorda {

TAlias& TAlias::Instance() {
  static TAlias table;
  return table;
}

void TAlias::AddAlias(std::string_view name, TRTTI* cls) {
  for (auto& entry : entries_) {
    if (platform::EqualIgnoringAsciiCase(entry.first, name)) {
      entry.second = cls;
      return;
    }
  }
  entries_.emplace_back(std::string(name), cls);
}

TRTTI* TAlias::GetAlias(std::string_view name) const {
  for (const auto& entry : entries_)
    if (platform::EqualIgnoringAsciiCase(entry.first, name)) return entry.second;
  return nullptr;
}

void TAlias::DeleteAlias(const TRTTI* cls) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (platform::EqualIgnoringAsciiCase(it->first, cls->Name())) {
      entries_.erase(it);
      return;
    }
  }
}

}  // namespace vorda

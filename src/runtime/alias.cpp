#include "runtime/alias.h"

#include "runtime/class_record.h"

namespace vorda {
namespace {
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}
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
    if (SameName(it->first, cls->Name())) {
      entries_.erase(it);
      return;
    }
  }
}

}  // namespace vorda

/*
 * Interns names in one table, created on first use, that maps names to numbers ignoring case and
 * keeps each number's first spelling in a vector indexed by symbol. The four names the runtime
 * needs are interned before any other, so they get 0 to 3. `TRapidStringList` keeps
 * `Stats().blocks` in step with its entry count: adds and copies raise it, deletion, clearing and
 * destruction lower it.
 */
#include "runtime/symbols.h"
#include "platform/ascii_case.h"

#include "runtime/statistics.h"

namespace vorda {
namespace {

struct SymbolTable {
  platform::MapIgnoringAsciiCase<Symbol> byName;
  std::vector<std::string> names;

  // The names the runtime itself relies on are interned first, in this order.
  SymbolTable() {
    // This order fixes the numbers 0 to 3 that `Symbols()` relies on.
    for (const char* name : {"_body", "gc_mark", "_generator", "_errorHook"}) {
      byName.emplace(name, static_cast<Symbol>(names.size()));
      names.emplace_back(name);
    }
  }
};

SymbolTable& Table() {
  static SymbolTable table;
  return table;
}

}  // namespace

Symbol Intern(std::string_view name) {
  SymbolTable& table = Table();
  auto found = table.byName.find(name);
  if (found != table.byName.end()) return found->second;
  const auto symbol = static_cast<Symbol>(table.names.size());
  // The key is copied into a string because the view may not outlive the call. Interning "Foo"
  // after "foo" returns the same symbol, and the name stays "foo".
  table.byName.emplace(std::string(name), symbol);
  table.names.emplace_back(name);
  return symbol;
}

const std::string& SymbolName(Symbol symbol) {
  static const std::string empty;
  const auto& names = Table().names;
  // An unknown symbol yields a static empty string, so the returned reference stays valid.
  return symbol < names.size() ? names[symbol] : empty;
}

const WellKnownSymbols& Symbols() {
  static const WellKnownSymbols symbols{Intern("_body"), Intern("gc_mark"), Intern("_generator"),
                                        Intern("_errorHook")};  // 0, 1, 2, 3
  return symbols;
}

TRapidStringList::TRapidStringList(const TRapidStringList& other)
    : entries_(other.entries_), lastIndexOf_(other.lastIndexOf_) {
  // The copy counts its own entries, which balances the subtraction its destructor makes.
  Stats().blocks += NameCount();
}

TRapidStringList& TRapidStringList::operator=(const TRapidStringList& other) {
  if (this != &other) {
    // The old entries are uncounted before being overwritten, so the counter stays exact.
    ClearNames();
    entries_ = other.entries_;
    lastIndexOf_ = other.lastIndexOf_;
    Stats().blocks += NameCount();
  }
  return *this;
}

TRapidStringList::~TRapidStringList() { ClearNames(); }

void TRapidStringList::AddName(std::string_view name) { AddSymbol(Intern(name)); }

void TRapidStringList::AddSymbol(Symbol symbol) {
  // `NameCount()` before the push is the new entry's index. Overwriting it makes lookups find the
  // latest of any duplicate names.
  lastIndexOf_[symbol] = NameCount();
  entries_.push_back({symbol, 0});
  ++Stats().blocks;
}

int32_t TRapidStringList::FindFromEnd(Symbol symbol) const {
  auto found = lastIndexOf_.find(symbol);
  return found != lastIndexOf_.end() ? found->second : -1;
}

void TRapidStringList::DeleteName(int32_t index) {
  // An index out of range is ignored.
  if (index < 0 || index >= NameCount()) return;
  entries_.erase(entries_.begin() + index);
  --Stats().blocks;
  // The names after it moved down by one.
  lastIndexOf_.clear();
  // Rebuilt in ascending order so that the later duplicate wins, as in `AddSymbol`: deleting entry
  // 0 of [a, b, a] leaves [b, a] with a at 1.
  for (int32_t i = 0; i < NameCount(); ++i) lastIndexOf_[entries_[i].symbol] = i;
}

void TRapidStringList::ClearNames() {
  Stats().blocks -= NameCount();
  entries_.clear();
  lastIndexOf_.clear();
}

}  // namespace vorda

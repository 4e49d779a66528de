// Symbols: one program-wide table of interned names, compared without regard
// to letter case, and the member-name list (`TRapidStringList`) each class
// keeps, with the hinted lookup that compiled code relies on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorda {

using Symbol = uint32_t;

// Interns a name: the existing symbol of a name equal ignoring case, or the
// next number (symbols are 0, 1, 2, ... in order of first interning).
Symbol Intern(std::string_view name);
// The name of a symbol as first interned; empty for an unknown symbol.
const std::string& SymbolName(Symbol symbol);

// The names interned at start, in this order.
struct WellKnownSymbols {
  Symbol body;       // "_body"
  Symbol gcMark;     // "gc_mark"
  Symbol generator;  // "_generator"
  Symbol errorHook;  // "_errorHook"
};
const WellKnownSymbols& Symbols();

class TRapidStringList {
 public:
  TRapidStringList() = default;
  TRapidStringList(const TRapidStringList& other);
  TRapidStringList& operator=(const TRapidStringList& other);
  ~TRapidStringList();

  void AddName(std::string_view name);
  void AddSymbol(Symbol symbol);
  int32_t NameCount() const { return static_cast<int32_t>(entries_.size()); }
  Symbol SymbolAt(int32_t index) const { return entries_[index].symbol; }
  const std::string& NameAt(int32_t index) const { return SymbolName(SymbolAt(index)); }

  // The index of `symbol`: `hint` itself when it is in range and holds the
  // symbol, otherwise the last entry holding it, or -1. The answer is
  // written back into `hint`.
  int32_t FindSymbol(Symbol symbol, int32_t& hint) const {
    if (hint >= 0 && hint < NameCount() && entries_[hint].symbol == symbol) return hint;
    return hint = FindFromEnd(symbol);
  }
  // The same with a hint word kept in compiled code.
  int32_t FindSymbol(Symbol symbol, uint32_t& hint) const {
    int32_t h = static_cast<int32_t>(hint);
    int32_t found = FindSymbol(symbol, h);
    hint = static_cast<uint32_t>(found);
    return found;
  }

  void DeleteName(int32_t index);
  void ClearNames();

 private:
  struct Entry {
    Symbol symbol;
    uint32_t reserved;  // always 0
  };
  int32_t FindFromEnd(Symbol symbol) const;
  std::vector<Entry> entries_;
  // The last index of each symbol, which is what a lookup without a good
  // hint answers: compiling a class looks up every member it names, so a
  // search of the list would make a class with many members quadratic.
  std::unordered_map<Symbol, int32_t> lastIndexOf_;
};

}  // namespace vorda

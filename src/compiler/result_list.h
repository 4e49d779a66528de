// A parse result node: the tokens and child nodes a grammar rule matched, in
// the order they were matched. A node owns its child nodes; tokens belong to
// the token list. Each grammar rule has a prototype node whose class the
// parser's nodes for that rule take; a node class answers a new empty node of
// its own class.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "compiler/lexer.h"

namespace vorda::compiler {

class TResultList {
 public:
  // One item: a token (`token` set) or a child node (`node` set).
  struct Item {
    const TLexElem* token = nullptr;
    std::unique_ptr<TResultList> node;
    bool IsToken() const { return token != nullptr; }
  };

  TResultList();
  TResultList(const TResultList&) = delete;
  TResultList& operator=(const TResultList&) = delete;
  virtual ~TResultList();

  // A new, empty node of this node's class.
  virtual std::unique_ptr<TResultList> NewOfSameClass() const;
  // The class name, for listings ("G_Program", ...).
  virtual std::string_view ClassName() const { return "TResultList"; }

  size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const Item& operator[](size_t i) const { return items_[i]; }
  bool IsToken(size_t i) const { return items_[i].IsToken(); }
  const TLexElem& Token(size_t i) const { return *items_[i].token; }
  const TResultList& Node(size_t i) const { return *items_[i].node; }
  TResultList& Node(size_t i) { return *items_[i].node; }

  void Append(Item item) { items_.push_back(std::move(item)); }
  // Removes (and destroys) every item from index `count` on.
  void Truncate(size_t count) { items_.resize(count); }

 private:
  std::vector<Item> items_;
};

// The number of live result nodes in the whole program, prototypes included
// (the statistics line's "resgar").
int32_t LiveResultNodeCount();

}  // namespace vorda::compiler

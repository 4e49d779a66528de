// A parse result node: the tokens and child nodes a grammar rule matched, in
// the order they were matched. A node owns its child nodes; tokens belong to
// the token list. Each grammar rule has a prototype node whose class the
// parser's nodes for that rule take; a node class answers a new empty node of
// its own class.
//
// Parsing makes and drops nodes by the million, so nodes come from a pool of
// blocks that is never given back, and the first two items (most nodes have
// no more) are held in the node itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "compiler/lexer.h"

namespace vorda::compiler {

class TResultList {
 public:
  // One item: a token (`token` set) or a child node (`node` set, owned by
  // the node the item is in).
  struct Item {
    const TLexElem* token = nullptr;
    TResultList* node = nullptr;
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

  size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  const Item& operator[](size_t i) const { return items_[i]; }
  bool IsToken(size_t i) const { return items_[i].IsToken(); }
  const TLexElem& Token(size_t i) const { return *items_[i].token; }
  const TResultList& Node(size_t i) const { return *items_[i].node; }
  TResultList& Node(size_t i) { return *items_[i].node; }

  // Appends an item; the node takes ownership of an item's child node.
  void Append(Item item);
  // Makes room for `count` items in all.
  void Reserve(size_t count);
  // Removes every item from index `count` on without destroying their
  // nodes, which the caller (having read them first) takes over.
  void Release(size_t count) {
    if (count < count_) count_ = static_cast<uint32_t>(count);
  }

  // Nodes of the base size come from the node pool.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size);

 private:
  static constexpr uint32_t kInlineItems = 2;

  Item* items_ = inline_;
  uint32_t count_ = 0;
  uint32_t capacity_ = kInlineItems;
  Item inline_[kInlineItems];
};

// The number of live result nodes in the whole program, prototypes included
// (the statistics line's "resgar").
int32_t LiveResultNodeCount();

}  // namespace vorda::compiler

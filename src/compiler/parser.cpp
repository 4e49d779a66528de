#include "compiler/parser.h"

#include <utility>
#include <vector>

namespace vorda::compiler {
namespace {

int32_t outstandingParseTrees = 0;

// Thrown to abandon the whole parse when a bound is exceeded; the partial
// tree is freed by unwinding.
struct TParseAbort {
  TParseFailure reason;
};

using Item = TResultList::Item;

class TParser {
 public:
  TParser(TLexList& list, uint64_t stepBudget)
      : list_(list), stepsLeft_(stepBudget), memo_(1), firstMemoAt_(list.Count() + 1, 0) {}
  ~TParser() {
    for (const TMemoEntry& entry : memo_) delete entry.node;
  }
  TParser(const TParser&) = delete;
  TParser& operator=(const TParser&) = delete;

  // Matches a rule that children are matched through (a child's link).
  bool Match(const TGramRule& rule, Item& out) {
    switch (rule.kind) {
      case TGramKind::Token:
        return MatchToken(rule, out);
      case TGramKind::Alternatives:
        return MatchAlternatives(rule, out);
      case TGramKind::Sequence:
        return MatchSequence(rule, out);
      case TGramKind::Reference:
        return Match(*rule.link, out);
    }
    return false;
  }

 private:
  // Counts one rule match against both bounds for as long as it runs.
  class TNesting {
   public:
    explicit TNesting(TParser& parser) : parser_(parser) {
      if (++parser_.depth_ > kMaxParseDepth) throw TParseAbort{TParseFailure::TooDeep};
      if (parser_.stepsLeft_-- == 0) throw TParseAbort{TParseFailure::TooComplex};
    }
    ~TNesting() { --parser_.depth_; }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;

   private:
    TParser& parser_;
  };

  // What matching a sequence rule at a position did, so that the effect of
  // matching it there again can be had without matching it again.
  struct TOutcome {
    size_t end = 0;                      // the parse position after the match
    const char* lastAccepted = nullptr;  // the list's last-accepted token after it
    bool acceptedAny = false;            // whether the match accepted a token at all
  };
  // Where a node came from: the rule that made it, its start and its outcome.
  struct TOrigin {
    const TGramRule* rule = nullptr;
    size_t start = 0;
    TOutcome outcome;
  };
  // A remembered match of a rule at a position: a node that a failed
  // attempt let go, owned here until it is handed out again; or (no node) a
  // failure. The entries of a position are few, so they form a list.
  struct TMemoEntry {
    const TGramRule* rule = nullptr;
    TResultList* node = nullptr;
    TOutcome outcome;
    uint32_t next = 0;  // the next entry of the same position; 0: none
  };

  TOutcome OutcomeSince(uint64_t acceptedBefore) const {
    return {list_.position, list_.lastAccepted, accepted_ != acceptedBefore};
  }

  // Notes tokens that could have stood at the parse position, for the
  // report of a syntax error: only those of the furthest position count.
  template <class Add>
  void Expect(Add&& add) {
    if (list_.position < list_.furthest) return;
    if (list_.position > list_.furthest) {
      list_.furthest = list_.position;
      list_.expectedAtFurthest.Clear();
    }
    add(list_.expectedAtFurthest);
  }

  bool MatchToken(const TGramRule& rule, Item& out) {
    if (list_.position >= list_.Count() || rule.token == nullptr || list_[list_.position].Rule() != rule.token) {
      if (rule.token != nullptr)
        Expect([&](TFirst& expected) { expected.Add(static_cast<size_t>(rule.token->index)); });
      return false;
    }
    const TLexElem& token = list_[list_.position];
    ++list_.position;
    ++accepted_;
    list_.lastAccepted = token.Start();
    out.token = &token;
    return true;
  }

  // Whether `rule` can succeed at the parse position: it can when it may
  // match empty or when the next token is one it can begin with. A match
  // that cannot succeed would accept no token, so skipping it changes
  // nothing but the time taken.
  bool CanStartHere(const TGramRule& rule) {
    if (rule.nullable) return true;
    if (list_.position < list_.Count() && rule.CanBeginWith(*list_[list_.position].Rule())) return true;
    Expect([&](TFirst& expected) { expected.Union(rule.firstTokens); });
    return false;
  }

  bool MatchAlternatives(const TGramRule& rule, Item& out) {
    if (!CanStartHere(rule)) return false;
    TNesting nesting(*this);
    const size_t start = list_.position;
    for (const TGramRule& child : rule.children) {
      if (Match(*child.link, out)) return true;
      list_.position = start;
    }
    return false;
  }

  // A sequence is matched once per position as long as its node is not
  // in use: a node that a failed attempt drops is remembered instead of
  // destroyed, and a later match of its rule at its position takes it back
  // (the assignment target tried first by every expression is the operand
  // tried next, so without this each call nested in an argument doubles the
  // work). A failure that accepted tokens is remembered too. The parse
  // position and the last accepted token come out as they would from
  // matching again, so trees and error positions are the same.
  bool MatchSequence(const TGramRule& rule, Item& out) {
    if (!CanStartHere(rule)) return false;
    const size_t start = list_.position;
    if (firstMemoAt_[start] != 0) {
      uint32_t* link = &firstMemoAt_[start];
      while (*link != 0 && memo_[*link].rule != &rule) link = &memo_[*link].next;
      if (*link != 0) return Recall(*link, start, out);
    }
    TNesting nesting(*this);
    const uint64_t acceptedBefore = accepted_;
    const size_t originsBase = origins_.size();
    std::unique_ptr<TResultList> node = rule.prototype->NewOfSameClass();
    node->Reserve(rule.children.size());
    int32_t completed = 0;
    if (rule.children.empty()) completed = rule.max;  // every iteration matches trivially
    while (completed < rule.max) {
      const size_t itemsBefore = node->Count();
      const size_t iterationStart = list_.position;
      bool iterationMatched = true;
      for (const TGramRule& child : rule.children) {
        Item item;
        if (!Match(*child.link, item)) {
          list_.position = iterationStart;
          LetGo(*node, itemsBefore, originsBase);
          iterationMatched = false;
          break;
        }
        Keep(*node, item);
      }
      if (!iterationMatched) break;
      ++completed;
    }
    if (completed < rule.min) {
      list_.position = start;
      LetGo(*node, 0, originsBase);
      if (accepted_ != acceptedBefore) RememberFailure(rule, start, acceptedBefore);
      return false;
    }
    origins_.resize(originsBase);
    lastMade_.rule = &rule;
    lastMade_.start = start;
    lastMade_.outcome = OutcomeSince(acceptedBefore);
    out.node = node.release();
    return true;
  }

  // The helpers of MatchSequence are kept out of it, so that the stack
  // frame of each nesting level stays small.

  // Appends a child's item to `node`, noting where a child node came from.
  [[gnu::noinline]] void Keep(TResultList& node, const Item& item) {
    node.Append(item);
    if (item.node != nullptr)
      origins_.push_back(lastMade_);
    else
      origins_.emplace_back();
  }

  [[gnu::noinline]] void RememberFailure(const TGramRule& rule, size_t start, uint64_t acceptedBefore) {
    Remember(rule, start, nullptr, OutcomeSince(acceptedBefore));
  }

  // Replays a remembered match: its effect on the last accepted token, and
  // for a node, the parse position after it and the node itself.
  // `link` holds the entry: the position's first or another entry's next.
  [[gnu::noinline]] bool Recall(uint32_t& link, size_t start, Item& out) {
    const uint32_t index = link;
    TMemoEntry& entry = memo_[index];
    if (entry.outcome.acceptedAny) {
      list_.lastAccepted = entry.outcome.lastAccepted;
      ++accepted_;
    }
    if (entry.node == nullptr) return false;
    list_.position = entry.outcome.end;
    lastMade_ = {entry.rule, start, entry.outcome};
    out.node = std::exchange(entry.node, nullptr);
    link = std::exchange(entry.next, freeMemo_);  // the node is in use: forget the entry
    freeMemo_ = index;
    return true;
  }

  // Takes the items from index `from` on out of `node`, which a failed
  // attempt is dropping, and remembers each child node among them.
  [[gnu::noinline]] void LetGo(TResultList& node, size_t from, size_t originsBase) {
    for (size_t i = from; i < node.Count(); ++i) {
      if (node.IsToken(i)) continue;
      const TOrigin& origin = origins_[originsBase + i];
      Remember(*origin.rule, origin.start, node[i].node, origin.outcome);
    }
    node.Release(from);
    origins_.resize(originsBase + from);
  }

  [[gnu::noinline]] void Remember(const TGramRule& rule, size_t start, TResultList* node, const TOutcome& outcome) {
    for (uint32_t i = firstMemoAt_[start]; i != 0; i = memo_[i].next) {
      if (memo_[i].rule == &rule) {
        delete node;  // the same match is remembered already
        return;
      }
    }
    uint32_t index = freeMemo_;
    if (index != 0) {
      freeMemo_ = memo_[index].next;
    } else {
      index = static_cast<uint32_t>(memo_.size());
      memo_.emplace_back();
    }
    memo_[index] = {&rule, node, outcome, firstMemoAt_[start]};
    firstMemoAt_[start] = index;
  }

  TLexList& list_;
  uint64_t stepsLeft_;
  int depth_ = 0;
  uint64_t accepted_ = 0;  // tokens accepted so far, replays included
  // Where each node item of the nodes under construction came from, in
  // step with their items: a node's items start at the size this had when
  // the node was begun.
  std::vector<TOrigin> origins_;
  TOrigin lastMade_;  // the node most recently matched or handed out again
  std::vector<TMemoEntry> memo_;       // [0] unused, so that 0 means none
  std::vector<uint32_t> firstMemoAt_;  // the first entry of each start position
  uint32_t freeMemo_ = 0;              // entries handed out, linked through next
};

}  // namespace

void TParseTreeRelease::operator()(TResultList* root) const {
  delete root;
  --outstandingParseTrees;
}

int32_t OutstandingParseTreeCount() { return outstandingParseTrees; }

TParseTree Parse(const TGramTable& table, TLexList& list, TParseFailure* failure) {
  auto fail = [&](TParseFailure reason) {
    if (failure != nullptr) *failure = reason;
    return TParseTree();
  };
  list.position = 0;
  list.lastAccepted = nullptr;
  list.furthest = 0;
  list.expectedAtFurthest.Clear();
  const TGramRule* start = table.StartRule();
  if (start == nullptr) return fail(TParseFailure::NoMatch);

  TParser parser(list, kParseStepsBase + kParseStepsPerToken * list.Count());
  Item result;
  try {
    if (!parser.Match(*start->link, result)) return fail(TParseFailure::NoMatch);
  } catch (const TParseAbort& abort) {
    return fail(abort.reason);
  }
  std::unique_ptr<TResultList> root(result.node);
  if (list.position != list.Count()) return fail(TParseFailure::NoMatch);
  if (root == nullptr) {
    // A start rule of alternatives chose a single token: hold it in a node.
    root = start->prototype->NewOfSameClass();
    root->Append(result);
  }
  if (failure != nullptr) *failure = TParseFailure::None;
  ++outstandingParseTrees;
  return TParseTree(root.release());
}

}  // namespace vorda::compiler

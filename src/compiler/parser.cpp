#include "compiler/parser.h"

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
  TParser(TLexList& list, uint64_t stepBudget) : list_(list), stepsLeft_(stepBudget) {}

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

  bool MatchToken(const TGramRule& rule, Item& out) {
    if (list_.position >= list_.Count()) return false;
    const TLexElem& token = list_[list_.position];
    if (rule.token == nullptr || token.Rule() != rule.token) return false;
    ++list_.position;
    list_.lastAccepted = token.Start();
    out.token = &token;
    return true;
  }

  // Whether `rule` can succeed at the parse position: it can when it may
  // match empty or when the next token is one it can begin with. A match
  // that cannot succeed would accept no token, so skipping it changes
  // nothing but the time taken.
  bool CanStartHere(const TGramRule& rule) const {
    if (rule.nullable) return true;
    return list_.position < list_.Count() && rule.CanBeginWith(*list_[list_.position].Rule());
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

  bool MatchSequence(const TGramRule& rule, Item& out) {
    if (!CanStartHere(rule)) return false;
    TNesting nesting(*this);
    const size_t start = list_.position;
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
          node->Truncate(itemsBefore);
          iterationMatched = false;
          break;
        }
        node->Append(item);
      }
      if (!iterationMatched) break;
      ++completed;
    }
    if (completed < rule.min) {
      list_.position = start;
      return false;
    }
    out.node = node.release();
    return true;
  }

  TLexList& list_;
  uint64_t stepsLeft_;
  int depth_ = 0;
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

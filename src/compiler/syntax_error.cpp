#include "compiler/syntax_error.h"

#include <string_view>
#include <vector>

#include "compiler/gramlet.h"
#include "compiler/language_definition.h"
#include "platform/text_encoding.h"
#include "tools/report/messages.h"

namespace vorda::compiler {
namespace {

using tools::Translate;

// Words for the kinds of token that are not one fixed text.
struct TKindWords {
  std::string_view rule;
  const char* words;
};
constexpr TKindWords kKindWords[] = {{"NUM", "a number"}, {"STRING", "a string"}, {"SYMBOL", "a name"}};

// The tokens that continue an expression after an operand.
constexpr std::string_view kOperators[] = {"=",  "+=", "-=", "||", "&&", "!=", "==", ">=", "<=", ">",
                                           "<",  "is", "+",  "-",  "*",  "/",  "%",  "++", "--", "."};

// A word for many tokens at once. It is said when the tokens `required`
// are all expected (any one of them, for `anyRequired`), and then stands
// for every token of `covered`, which are not listed one by one.
struct TTokenGroup {
  const char* words;
  TFirst required;
  bool anyRequired = false;
  TFirst covered;
};

const TLexRule* LexRuleAt(const TLexTable& lex, size_t index) {
  const auto& rules = lex.Root().children;
  return index < rules.size() ? &rules[index] : nullptr;
}

TFirst FirstTokensOf(const TGramTable& grammar, std::initializer_list<std::string_view> rules) {
  TFirst tokens;
  for (std::string_view name : rules)
    if (const TGramRule* rule = grammar.FindTopLevel(name)) tokens.Union(rule->firstTokens);
  return tokens;
}

// The groups, in the order they are tried (and said).
std::vector<TTokenGroup> TokenGroups(const TLexTable& lex, const TGramTable& grammar) {
  std::vector<TTokenGroup> groups;
  TFirst statement = FirstTokensOf(grammar, {"Sentence"});
  if (const TLexRule* comment = CommentRule()) statement.Remove(static_cast<size_t>(comment->index));
  groups.push_back({"a statement", statement, false, statement});
  TFirst declaration = FirstTokensOf(grammar, {"FuncDecl", "NativeDecl"});
  groups.push_back({"a declaration", declaration, false, declaration});
  // An operand can begin an expression; so can a sign before it.
  groups.push_back({"an expression", FirstTokensOf(grammar, {"Una"}), false, FirstTokensOf(grammar, {"Expr"})});
  TFirst operators;
  for (std::string_view text : kOperators)
    if (const TLexRule* rule = lex.FindTopLevel(text)) operators.Add(static_cast<size_t>(rule->index));
  groups.push_back({"an operator", operators, true, operators});
  return groups;
}

bool Intersects(const TFirst& a, const TFirst& b) {
  bool found = false;
  a.ForEach([&](size_t value) { found = found || b.Contains(value); });
  return found;
}

std::string TokenKindWords(const TLexRule& rule) {
  if (rule.kind == TLexKind::Literal) return "\"" + rule.name + "\"";
  for (const TKindWords& kind : kKindWords)
    if (rule.name == kind.rule) return Translate(kind.words);
  return rule.name;
}

// "X", "X or Y", "X, Y or Z".
std::string JoinAlternatives(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? Translate(" or ") : std::string(", ");
    text += items[i];
  }
  return text;
}

// What could have stood at the furthest place, in words: single tokens
// first, in the order of the lexical list, then the groups.
std::vector<std::string> ExpectedInWords(const TFirst& expected, const TLexTable& lex, const TGramTable& grammar) {
  TFirst remaining = expected;
  std::vector<std::string> groupWords;
  for (const TTokenGroup& group : TokenGroups(lex, grammar)) {
    if (group.required.Empty()) continue;
    const bool said = group.anyRequired ? Intersects(group.required, remaining)
                                        : group.required.IsSubsetOf(expected) && Intersects(group.covered, remaining);
    if (!said) continue;
    groupWords.push_back(Translate(group.words));
    group.covered.ForEach([&](size_t value) { remaining.Remove(value); });
  }
  std::vector<std::string> items;
  remaining.ForEach([&](size_t index) {
    if (const TLexRule* rule = LexRuleAt(lex, index)) items.push_back(TokenKindWords(*rule));
  });
  items.insert(items.end(), groupWords.begin(), groupWords.end());
  return items;
}

// A token as the message quotes it: long ones (a string literal) cut, never
// inside a double-byte character.
std::string QuoteToken(const TLexElem& token) {
  constexpr size_t kShownBytes = 24;
  std::string_view text = token.Text();
  if (text.size() <= kShownBytes) return "\"" + std::string(text) + "\"";
  size_t cut = 0;
  while (cut < kShownBytes) {
    cut += platform::IsShiftJisLeadByte(static_cast<unsigned char>(text[cut])) ? 2 : 1;
  }
  return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

bool LineBreakBetween(const char* from, const char* to) {
  return std::string_view(from, static_cast<size_t>(to - from)).find('\n') != std::string_view::npos;
}

}  // namespace

TSyntaxError DescribeSyntaxError(const TLexList& tokens, TParseFailure failure) {
  const TLexTable* lex = TGramlet::ProgramLexTable();
  const TGramTable* grammar = TGramlet::ProgramGramTable();
  TFirst expected = tokens.expectedAtFurthest;
  if (const TLexRule* comment = CommentRule()) expected.Remove(static_cast<size_t>(comment->index));

  TSyntaxError error;
  const bool atEnd = tokens.furthest >= tokens.Count();
  if (atEnd) {
    error.offset = tokens.Count() == 0 ? 0 : tokens[tokens.Count() - 1].End() - tokens.SourceStart();
  } else {
    const TLexElem& token = tokens[tokens.furthest];
    error.offset = tokens.OffsetOf(token);
    // A missing ";" belongs at the end of the line above, not before the
    // first token of the next line.
    const TLexRule* semicolon = lex != nullptr ? lex->FindTopLevel(";") : nullptr;
    if (tokens.furthest > 0 && semicolon != nullptr && expected.Contains(static_cast<size_t>(semicolon->index))) {
      const TLexElem& before = tokens[tokens.furthest - 1];
      if (LineBreakBetween(before.End(), token.Start())) error.offset = before.End() - tokens.SourceStart();
    }
  }

  std::string what;
  if (failure == TParseFailure::TooDeep) {
    what = Translate("the text is nested too deeply to be read");
  } else if (failure == TParseFailure::TooComplex) {
    what = Translate("the text needs too much backtracking to be read");
  } else {
    std::vector<std::string> items;
    if (lex != nullptr && grammar != nullptr) items = ExpectedInWords(expected, *lex, *grammar);
    const std::string place =
        atEnd ? Translate(" at the end of the text") : Translate(" before ") + QuoteToken(tokens[tokens.furthest]);
    what = items.empty() ? Translate("unexpected text") + place
                         : Translate("expected ") + JoinAlternatives(items) + place;
  }
  error.message = Translate("Syntax Error") + ": " + what;
  return error;
}

}  // namespace vorda::compiler

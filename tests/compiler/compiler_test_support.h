// Helpers shared by the compiler tests: tokens as (rule, text) pairs and a
// log sink that collects message boxes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "compiler/lexer.h"
#include "tools/report/system_log.h"

namespace vorda::compiler::test {

using TokenPairs = std::vector<std::pair<std::string, std::string>>;

inline TokenPairs Pairs(const TLexList& list) {
  TokenPairs out;
  for (const TLexElem& token : list.Items()) out.emplace_back(token.Rule()->name, std::string(token.Text()));
  return out;
}

// Collects what the system log shows in message boxes while it lives.
class MessageBoxes {
 public:
  MessageBoxes() {
    tools::SetLogSink({nullptr, nullptr, [this](std::string_view text) { shown.emplace_back(text); }});
  }
  ~MessageBoxes() { tools::ResetLogSink(); }
  MessageBoxes(const MessageBoxes&) = delete;
  MessageBoxes& operator=(const MessageBoxes&) = delete;

  std::vector<std::string> shown;  // UTF-8
};

}  // namespace vorda::compiler::test

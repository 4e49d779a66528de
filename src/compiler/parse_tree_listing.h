// A parse tree as indented text, for people reading what the parser made:
// one line per node (its class name) and per token (its text in quotes),
// each child two spaces deeper than its parent.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "compiler/result_list.h"

namespace vorda::compiler {

// The listing, one line per node or token, each line ending in "\n". Token
// texts are the source's bytes.
std::string ListParseTree(const TResultList& root);

// The same listing handed to `write` in pieces of whole lines, so that the
// listing of a large tree (many times the size of its source) is never held
// whole.
void WriteParseTree(const TResultList& root, const std::function<void(std::string_view piece)>& write);

}  // namespace vorda::compiler

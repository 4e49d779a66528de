// A parse tree as indented text, for people reading what the parser made:
// one line per node (its class name) and per token (its text in quotes),
// each child two spaces deeper than its parent.
#pragma once

#include <string>

#include "compiler/result_list.h"

namespace vorda::compiler {

// The listing, one line per node or token, each line ending in "\n". Token
// texts are the source's bytes.
std::string ListParseTree(const TResultList& root);

}  // namespace vorda::compiler

#include "compiler/parse_tree_listing.h"

namespace vorda::compiler {
namespace {

void ListNode(const TResultList& node, int depth, std::string& out) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += node.ClassName();
  out += '\n';
  for (size_t i = 0; i < node.Count(); ++i) {
    if (node.IsToken(i)) {
      out.append(static_cast<size_t>(depth + 1) * 2, ' ');
      out += '"';
      out += node.Token(i).Text();
      out += "\"\n";
    } else {
      ListNode(node.Node(i), depth + 1, out);
    }
  }
}

}  // namespace

std::string ListParseTree(const TResultList& root) {
  std::string out;
  ListNode(root, 0, out);
  return out;
}

}  // namespace vorda::compiler

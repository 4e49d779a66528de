/*
 * Walks a parse tree depth first, listing each node's class name and then its items in order.
 * Tokens are listed in place, and child nodes are listed recursively one level deeper. The lines
 * collect in a buffer that goes to the writer in pieces.
 */
#include "compiler/parse_tree_listing.h"

namespace vorda::compiler {
namespace {

// Lines collect in a buffer that goes to the writer whenever it is full.
class TListingWriter {
 public:
  explicit TListingWriter(const std::function<void(std::string_view)>& write) : write_(write) {
    // A piece flushes only after its buffer reaches kPieceBytes. The extra 4096 bytes let the line
    // that crosses that mark fit without reallocating.
    buffer_.reserve(kPieceBytes + 4096);
  }

  void ListNode(const TResultList& node, int depth) {
    buffer_.append(static_cast<size_t>(depth) * 2, ' ');
    buffer_ += node.ClassName();
    EndLine();
    for (size_t i = 0; i < node.Count(); ++i) {
      if (node.IsToken(i)) {
        buffer_.append(static_cast<size_t>(depth + 1) * 2, ' ');
        buffer_ += '"';
        buffer_ += node.Token(i).Text();
        buffer_ += '"';
        EndLine();
      } else {
        ListNode(node.Node(i), depth + 1);
      }
    }
  }

  void Flush() {
    if (!buffer_.empty()) write_(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr size_t kPieceBytes = 64 * 1024;

  void EndLine() {
    buffer_ += '\n';
    // Flushing only at line ends keeps every piece made of whole lines, so a piece can exceed
    // kPieceBytes by its last line.
    if (buffer_.size() >= kPieceBytes) Flush();
  }

  const std::function<void(std::string_view)>& write_;
  std::string buffer_;
};

}  // namespace

void WriteParseTree(const TResultList& root, const std::function<void(std::string_view piece)>& write) {
  TListingWriter writer(write);
  writer.ListNode(root, 0);
  writer.Flush();
}

std::string ListParseTree(const TResultList& root) {
  std::string out;
  WriteParseTree(root, [&out](std::string_view piece) { out += piece; });
  return out;
}

}  // namespace vorda::compiler

/*
 * Cuts the text at each separator match from left to right, then lets the limit decide what
 * becomes of the last and the trailing empty pieces.
 */
#include "runtime/natives/text_split.h"

namespace vorda {

std::vector<std::string> SplitText(std::string_view text, std::string_view separator, int32_t limit) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  size_t rest = 0;
  // An empty separator matches between bytes, never at the start of the rest.
  size_t step = separator.empty() ? 1 : 0;
  // A positive limit stops after limit - 1 cuts: "a,b,c" with limit 2 gives "a" and "b,c", the
  // last piece taking the rest at the next step.
  while (rest < text.size() && (limit <= 0 || static_cast<int64_t>(pieces.size()) < limit - 1)) {
    size_t at = text.find(separator, rest + step);
    if (at == std::string_view::npos || at >= text.size()) break;
    pieces.emplace_back(text.substr(rest, at - rest));
    rest = at + separator.size();
  }
  if (rest < text.size() || limit != 0) pieces.emplace_back(text.substr(rest));
  // With limit 0, "a,b,," first yields "a", "b" and "" and then loses the trailing empty piece
  // here.
  if (limit == 0)
    while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  return pieces;
}

}  // namespace vorda

// Splitting a text at a literal separator with a piece limit: a limit of 0
// means no limit and drops trailing empty pieces, a positive limit gives at
// most that many pieces (the last holds the rest of the text), a negative
// limit means no limit and keeps trailing empty pieces. An empty text has no
// pieces; an empty separator splits between every byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorda {

std::vector<std::string> SplitText(std::string_view text, std::string_view separator, int32_t limit);

}  // namespace vorda

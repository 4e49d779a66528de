/*
 * Turns a time analyzer's result grid into aligned text. Each cell is converted with SjisToUtf8,
 * and the header gets a translated title for an extra column that gives each row's section
 * meaning. Each of the kColumns columns is then right-aligned to its widest shown width, with two
 * spaces between columns.
 */
#include "tools/profile_report.h"

#include <algorithm>
#include <vector>

#include "platform/text_encoding.h"
#include "tools/report/messages.h"
#include "tools/report/profile_section.h"
#include "tools/time_ana_result.h"

namespace vorda::tools {
namespace {

// The columns a text takes in a terminal: one for ASCII, two for the wide
// (Japanese) characters the translated headers and meanings hold.
size_t ShownWidth(const std::string& utf8) {
  size_t width = 0;
  for (unsigned char c : utf8) {
    // Continuation bytes add nothing, so each character counts once: "ab" is 2, and a three-byte
    // character is 2.
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    width += c < 0x80 ? 1 : 2;
  }
  return width;
}

void PadLeft(std::string& line, const std::string& text, size_t width) {
  // The min keeps the pad count from wrapping when a text is wider than its column.
  line.append(width - std::min(width, ShownWidth(text)), ' ');
  line += text;
}

}  // namespace

std::string ProfileText(TTimeAnalyzer& analyzer) {
  TFormTimeAnaResult result(analyzer);
  result.Take();
  std::vector<std::vector<std::string>> rows;
  for (const TFormTimeAnaResult::Row& row : result.Grid()) {
    std::vector<std::string> cells;
    for (const std::string& cell : row) cells.push_back(platform::SjisToUtf8(cell));
    rows.push_back(std::move(cells));
  }
  // Row 0 is the header; row i + 1 belongs to section i.
  rows.front().push_back(platform::SjisToUtf8(Translate("What it measures")));
  for (size_t i = 0; i < result.RowSections().size(); ++i)
    rows[i + 1].push_back(platform::SjisToUtf8(ProfileSectionMeaning(result.RowSections()[i])));

  std::vector<size_t> widths(TFormTimeAnaResult::kColumns, 0);
  for (const std::vector<std::string>& cells : rows)
    for (size_t column = 0; column < widths.size(); ++column)
      widths[column] = std::max(widths[column], ShownWidth(cells[column]));
  std::string text;
  for (const std::vector<std::string>& cells : rows) {
    std::string line;
    for (size_t column = 0; column < widths.size(); ++column) {
      if (column > 0) line += "  ";
      PadLeft(line, cells[column], widths[column]);
    }
    // A nonempty last cell is added after two spaces, without padding.
    if (!cells.back().empty()) line += "  " + cells.back();
    text += line + "\n";
  }
  return text;
}

}  // namespace vorda::tools

/*
 * Turns a picture name into its pattern number through the pattern list and reports each unknown
 * name once, using the screen context's set of names already reported; the native answers that
 * number, or -1.
 */
#include "screen/picture_names.h"

#include "resources/game_trace.h"
#include "resources/page_files.h"
#include "resources/paths.h"
#include "runtime/native_interface.h"
#include "screen/pattern_list.h"
#include "screen/screen_context.h"
#include "tools/report/messages.h"
#include "tools/report/system_log.h"

namespace vorda {

int32_t PatternNumberOfName(const std::string& name) {
  int32_t number = PatternList().NumberOfName(name);
  // The insert is the once-only check: a name already in the set returns -1 without a new report.
  if (number >= 0 || !Screen().unnamedPicturesReported.insert(name).second) return number;
  std::string text = tools::Translate("Picture") + " \"" + name + "\"" +
                     tools::Translate(" is not named by any sprite sheet");
  const std::string& page = CurrentPagePath();
  if (!page.empty()) text += " (" + tools::Translate("page ") + FileNameOf(page) + ")";
  tools::TTraceList trace = GameTrace();
  // The game trace goes with the report only when it holds entries.
  tools::ReportError(text + ".", trace.Count() > 0 ? &trace : nullptr, false);
  return number;
}

void PatternOfName(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  SetInt(*p, PatternNumberOfName(ToText(Arg(p, 1))));
}

}  // namespace vorda

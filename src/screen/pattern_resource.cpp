#include "screen/pattern_resource.h"

#include <sstream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "resources/paths.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "resources/sgml.h"
#include "runtime/globals.h"
#include "runtime/runtime_error.h"
#include "screen/pattern_cache.h"
#include "screen/pattern_list.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"
#include "screen/screen_context.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {


bool FileExists(const std::string& kernelPath) {
  return !kernelPath.empty() && platform::FindPathIgnoringCase(ToNativePath(kernelPath)).has_value();
}

// A sheet standing in the 404 picture's place, said once per file: the name
// as the page writes it, what is wrong, and the page, at the tag.
void ReportSheet(const TCPat& pattern, const std::string& problem) {
  if (!PatCache().FirstReportOf(pattern.sourcePath)) return;
  std::string page = TagFileOf(pattern);
  std::string text = tools::Translate("Sprite sheet") + " \"" + pattern.writtenSource + "\"" + problem;
  if (!page.empty()) text += " (" + tools::Translate("page ") + FileNameOf(page) + ")";
  text += tools::Translate("; the 404 picture stands in.");
  if (!page.empty() && pattern.tagOffset >= 0)
    tools::ReportErrorAt(text, page, pattern.tagOffset, false);
  else
    tools::ReportError(text, nullptr, false);
}

// The names of a "names" attribute: words separated by blanks.
std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names;
  std::istringstream words(text);
  for (std::string word; words >> word;) names.push_back(word);
  return names;
}

}  // namespace

std::string MissingSheetPath() { return ProgramFolder() + "\\Kernel\\images\\404.bmp"; }

void TCPat::InitPass(TInitContext& context) {
  if (!GlobalSlot(name)) RaiseRuntimeError(name + tools::Translate(": Invalid name."));
  SetGlobal(name, TValue::Int(PatternList().Count()));
  TPatRects* sheet = nullptr;
  if (!FileExists(sourcePath)) {
    ReportSheet(*this, tools::Translate(" is not found"));
  } else {
    // A sheet that is there but cannot be read (damaged, cut short, not an
    // image) is reported like a missing one and replaced the same way, so
    // the page still runs and later pattern numbers stay where they were.
    try {
      sheet = PatCache().MakeAllSpPats(sourcePath);
    } catch (const EInOutError& error) {
      ReportSheet(*this, std::string(": ") + error.what());
    }
  }
  if (!sheet) sheet = PatCache().MakeAllSpPats(MissingSheetPath());
  PatternList().Append(sheet, SplitNames(pictureNames));
  ++context.Done;
}

void TCPat::WriteTags(std::vector<std::string>& lines, const std::string& indent) {
  lines.push_back(indent + "<cpattern name=\"" + EscapeTagValue(name) + "\" src=\"" +
                  EscapeTagValue(MakeRelative(sourcePath, BaseDirectory())) + "\"" +
                  (pictureNames.empty() ? "" : " names=\"" + EscapeTagValue(pictureNames) + "\"") + "/>");
}

void RegisterPatternTag() {
  RegisterTagMaker("cpattern", [](const TSGML& node, const std::string&) -> TResource* {
    auto* pattern = new TCPat();
    pattern->writtenSource = node.Attribute("src");
    pattern->pictureNames = node.Attribute("names");
    return pattern;
  });
}

void MakeKernelPatternsReady() {
  PatternList().Clear();
  if (TResourceList* kernel = FindList("patterns")) kernel->Initialize();
  Screen().kernelSheets = PatternList().SheetCount();
}

int32_t LoadPagePatterns() {
  PatternList().KeepSheets(Screen().kernelSheets);
  TResourceList* page = FindList("usr.patterns");
  return page && page->Initialize() ? 1 : 0;
}

void ReloadAllPatterns() {
  TResourceList* kernel = FindList("patterns");
  TResourceList* page = FindList("usr.patterns");
  if (!kernel || !page) return;
  PatternList().Clear();
  kernel->Initialize();
  Screen().kernelSheets = PatternList().SheetCount();
  page->Initialize();
}

}  // namespace vorda

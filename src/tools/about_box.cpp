/*
 * Builds the about box from the project manager's parameters and the startup record, turning each
 * hash into a number with PageId. It also looks for the banner beside the kernel library.
 * IsWebAddress decides whether a clicked address may be opened at all.
 */
#include "tools/about_box.h"

#include <optional>

#include "kernel/startup.h"
#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "resources/page_files.h"
#include "resources/paths.h"
#include "resources/project_manager.h"

namespace vorda::tools {

AboutBox ReadAboutBox() {
  TPrjManager& project = TPrjManager::Instance();
  AboutBox box;
  // The "web" parameter is read once and reused as the URL row, so the row and the clickable
  // address always hold the same text.
  box.web = project.GetParam("web");
  box.rows = {
      {"Title", project.GetParam("title")},
      {"Version", project.GetParam("version")},
      {"Author", project.GetParam("author")},
      {"Mail", project.GetParam("mail")},
      {"URL", box.web},
      {"License", project.GetParam("cond")},
      {"AppID", std::to_string(PageId(project.ProjectHash()))},
  };
  box.kernelId = std::to_string(PageId(Startup().kernelHash));
  box.titleLine = "Vorda System ver 1.27";
  // "Kernel\" of the program folder is the kernel library's folder, found
  // whatever the letter case on disk.
  if (!ProgramFolder().empty()) {
    std::optional<std::string> banner =
        platform::FindPathIgnoringCase(ToNativePath(ProgramFolder() + "\\Kernel\\banner.bmp"));
    if (banner) box.bannerFile = *banner;
  }
  return box;
}

bool IsWebAddress(std::string_view text) {
  // An address holds no spaces or control characters.
  for (char c : text)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  for (std::string_view scheme : {"http://", "https://"})
    if (text.size() > scheme.size() && platform::EqualIgnoringAsciiCase(text.substr(0, scheme.size()), scheme))
      return true;
  return false;
}

}  // namespace vorda::tools

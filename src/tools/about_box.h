// The application properties box (Help > About..): what it shows of the
// game and of the kernel, read afresh each time the box opens. The game's
// side comes from the project parameters "title", "version", "author",
// "mail", "web" and "cond" and the identification number of the project's
// files; the kernel's side is the identification number of the kernel's
// files, the title line and the banner picture shipped beside the kernel
// library. The app draws the box (app/about_window.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorda::tools {

// One line of the game's side: the label's English text (translated when
// shown) and the value, in the kernel's text encoding.
struct AboutRow {
  const char* label;
  std::string value;
};

struct AboutBox {
  // "Title", "Version", "Author", "Mail", "URL", "License" and "AppID", in
  // that order.
  std::vector<AboutRow> rows;
  std::string web;          // the "web" parameter (the "URL" row's value)
  std::string kernelId;     // the kernel's identification number, in decimal
  std::string titleLine;    // "Vorda System ver 1.27"
  std::string bannerFile;   // native path of Kernel\banner.bmp in the program folder; empty without one
};

// Reads what the box shows now, from the open project and the started kernel.
AboutBox ReadAboutBox();

// Whether a clicked address may be handed to the system's browser: only an
// http:// or https:// address without spaces or control characters is (a
// project file is outside input: anything else, such as a file or a
// program, is never opened from it).
bool IsWebAddress(std::string_view text);

}  // namespace vorda::tools

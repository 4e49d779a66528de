// Fonts (SDL2_ttf over FreeType): a font name is found through fontconfig;
// a name that finds nothing, and the empty name, take the default font, one
// that can show Japanese (IPA Gothic, or Noto CJK). Text is UTF-8 here.
// Rendering gives an 8-bit coverage mask (0 none, 255 full) that the
// caller blends in its colour. With no font at all on the machine, text
// has zero size and draws nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorda::device {

struct FontRequest {
  std::string name;  // empty: the default font
  int32_t size = 12; // points (taken as pixels at 72 dpi)
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

struct TextMask {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;  // width x height, row-major
};

// The text's coverage mask; empty for empty text or no font.
TextMask RenderText(std::string_view utf8, const FontRequest& font);
// Width and height the text takes.
void MeasureText(std::string_view utf8, const FontRequest& font, int32_t& width, int32_t& height);

// The file of the default font and the face's index in it, for the
// window's own text (its menus and dialogs); nothing when the machine has
// no font.
struct FontFile {
  std::string path;
  int32_t index = 0;
};
std::optional<FontFile> DefaultFontFile();

}  // namespace vorda::device

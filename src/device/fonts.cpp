// Fonts through fontconfig and SDL2_ttf. A name is looked up once and its
// answer kept; each (file, face, size, style) is opened once and kept for
// the life of the program, since games draw the same few fonts every frame.
//
// A name counts as found only when fontconfig's best match carries that
// family name (ignoring case and blanks): fontconfig always answers with
// some font, and a Latin fallback for an unknown name (a game's
// "MS Gothic", say) could not show the game's Japanese text, while the
// default font can.
#include "device/fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "platform/ascii_case.h"

namespace vorda::device {

namespace {

// Sizes are clamped to this many points: a script's size is only a number,
// and a huge one would ask for a surface of gigabytes.
constexpr int32_t kLargestSize = 1000;

struct FontFace {
  std::string file;
  int index = 0;
};

// Family names compare as fontconfig compares them: ignoring ASCII case and
// blanks ("IPA Gothic" is "ipagothic").
bool SameFamily(std::string_view a, std::string_view b) {
  auto next = [](std::string_view text, size_t& i) {
    while (i < text.size() && text[i] == ' ') ++i;
    return i < text.size() ? platform::LowerAscii(text[i++]) : '\0';
  };
  size_t i = 0, j = 0;
  for (;;) {
    const char x = next(a, i), y = next(b, j);
    if (x != y) return false;
    if (x == '\0') return i >= a.size() && j >= b.size();
  }
}

// The face fontconfig offers for `pattern`, when `family` is empty or is
// one of the offered face's family names.
std::optional<FontFace> Match(FcPattern* pattern, const std::string& family) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<FontFace> face;
  bool familyFound = family.empty();
  FcChar8* name = nullptr;
  for (int i = 0; !familyFound && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    familyFound = SameFamily(reinterpret_cast<const char*>(name), family);
  FcChar8* file = nullptr;
  if (familyFound && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    face = FontFace{reinterpret_cast<const char*>(file), 0};
    FcPatternGetInteger(match, FC_INDEX, 0, &face->index);
  }
  FcPatternDestroy(match);
  return face;
}

std::optional<FontFace> MatchFamily(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  return Match(pattern, family);
}

// The default: a face that shows Japanese. IPA Gothic first (what setup
// installs), then Noto CJK, then whatever fontconfig picks for Japanese,
// then whatever it picks at all.
std::optional<FontFace> DefaultFace() {
  for (const char* family : {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP", "Noto Sans JP"})
    if (auto face = MatchFamily(family)) return face;
  FcPattern* japanese = FcPatternCreate();
  FcPatternAddString(japanese, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  if (auto face = Match(japanese, "")) return face;
  return Match(FcPatternCreate(), "");
}

class FontLibrary {
 public:
  FontLibrary() = default;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  // At the program's end: every font closed, and the libraries' own caches
  // let go, so that leak checkers see nothing held.
  ~FontLibrary() {
    for (auto& [key, font] : fonts_)
      if (font != nullptr) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
    FcFini();
  }

  // The opened font for a request; null when there is no font at all.
  TTF_Font* Get(const FontRequest& request) {
    if (!ready_ || request.size < 1) return nullptr;
    const std::optional<FontFace>& face = FaceFor(request.name);
    if (!face) return nullptr;
    const int32_t size = std::min(request.size, kLargestSize);
    const int style = (request.bold ? TTF_STYLE_BOLD : 0) | (request.italic ? TTF_STYLE_ITALIC : 0) |
                      (request.underline ? TTF_STYLE_UNDERLINE : 0);
    const auto key = std::make_tuple(face->file, face->index, size, style);
    auto opened = fonts_.find(key);
    if (opened != fonts_.end()) return opened->second;
    TTF_Font* font = TTF_OpenFontIndex(face->file.c_str(), size, face->index);
    if (font != nullptr) TTF_SetFontStyle(font, style);
    // A file that will not open is remembered as such (null) too.
    fonts_.emplace(key, font);
    return font;
  }

  // The face a font name finds (the default for the empty name).
  const std::optional<FontFace>& FaceFor(const std::string& name) {
    auto known = faces_.find(name);
    if (known != faces_.end()) return known->second;
    std::optional<FontFace> face = name.empty() ? std::nullopt : MatchFamily(name);
    if (!face) face = Default();
    return faces_.emplace(name, face).first->second;
  }

 private:
  const std::optional<FontFace>& Default() {
    if (!defaultLooked_) {
      default_ = DefaultFace();
      defaultLooked_ = true;
    }
    return default_;
  }

  bool ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
  std::unordered_map<std::string, std::optional<FontFace>> faces_;
  std::optional<FontFace> default_;
  bool defaultLooked_ = false;
  std::map<std::tuple<std::string, int, int32_t, int>, TTF_Font*> fonts_;
};

FontLibrary& Library() {
  static FontLibrary library;
  return library;
}

}  // namespace

TextMask RenderText(std::string_view utf8, const FontRequest& font) {
  TextMask mask;
  TTF_Font* ttf = utf8.empty() ? nullptr : Library().Get(font);
  if (ttf == nullptr) return mask;
  // White on transparent: the alpha of each pixel is its coverage.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(ttf, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return mask;
  SDL_Surface* argb = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? rendered
                          : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb != nullptr && SDL_LockSurface(argb) == 0) {
    mask.width = argb->w;
    mask.height = argb->h;
    mask.coverage.resize(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height));
    for (int32_t y = 0; y < mask.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int32_t x = 0; x < mask.width; ++x)
        mask.coverage[static_cast<size_t>(y) * mask.width + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
  }
  if (argb != rendered) SDL_FreeSurface(argb);
  SDL_FreeSurface(rendered);
  return mask;
}

std::optional<FontFile> DefaultFontFile() {
  // Through the library, so that fontconfig is let go with it at the end.
  const std::optional<FontFace>& face = Library().FaceFor("");
  if (!face) return std::nullopt;
  return FontFile{face->file, face->index};
}

void MeasureText(std::string_view utf8, const FontRequest& font, int32_t& width, int32_t& height) {
  width = height = 0;
  TTF_Font* ttf = Library().Get(font);
  if (ttf == nullptr) return;
  // Empty text is zero wide and one line high, as a caret would be.
  if (utf8.empty()) {
    height = TTF_FontHeight(ttf);
    return;
  }
  int w = 0, h = 0;
  if (TTF_SizeUTF8(ttf, std::string(utf8).c_str(), &w, &h) == 0) {
    width = w;
    height = h;
  }
}

}  // namespace vorda::device

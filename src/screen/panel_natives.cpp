// The natives of "Panel": off-screen surfaces that scripts draw into at
// once (not through the display list), copy between, read, save and load
// as image files, and show on the screen as wrapping, scrollable, possibly
// turned map views. Argument 1 is always the panel's native value; a
// native does nothing, and leaves the result alone, when it gets too few
// arguments or when argument 1 names no live panel.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "device/image_file.h"
#include "resources/paths.h"
#include "runtime/native_interface.h"
#include "runtime/objects.h"
#include "screen/panel.h"
#include "screen/panel_files.h"
#include "screen/picture_names.h"
#include "screen/screen_natives.h"
#include "screen/sprite_drawing_state.h"
#include "screen/sprite_list.h"
#include "screen/sprite_targets.h"
#include "screen/sprites.h"
#include "screen/wrapping_int.h"

namespace vorda {
namespace {

constexpr int32_t kInvalidColor = -1;  // what a pixel outside the panel reads as
constexpr int32_t kResizeStep = 32;
// The most points a polygon takes from the table (one fewer than it holds).
constexpr int32_t kMostPolygonPoints = SpriteDrawingState::kPolygonPoints - 1;

// The panel of argument 1 when there are at least `minimum` arguments.
TPanel* Target(TValue* p, int32_t argc, int32_t minimum) { return argc >= minimum ? PanelOf(Arg(p, 1)) : nullptr; }

int32_t Int(TValue* p, int32_t i) { return AsInt(Arg(p, i)); }
uint32_t Color(TValue* p, int32_t i) { return static_cast<uint32_t>(AsInt(Arg(p, i))); }
Rect RectAt(TValue* p, int32_t first) { return {Int(p, first), Int(p, first + 1), Int(p, first + 2), Int(p, first + 3)}; }

std::string Text(const TValue& value) {
  if (const std::string* held = StringObjectText(value)) return *held;
  return ToText(value);
}

// init(width, height): a new panel, black, colour key 0.
void Init(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  SetResultNative(p, &Panels().Create(Int(p, 1), Int(p, 2)));
}

void Free(TValue* p, int32_t argc, int32_t) {
  if (TPanel* panel = Target(p, argc, 1)) Panels().Free(*panel);
}

// The next multiple of the step above `size` (asking 32 gives 64).
int64_t RoundedUp(int32_t size) { return (int64_t{size} / kResizeStep + 1) * kResizeStep; }

// resize(panel, width, height): a panel narrower or lower than asked is
// replaced by a larger one holding its picture at the top left.
void Resize(TValue* p, int32_t argc, int32_t) {
  TPanel* panel = Target(p, argc, 3);
  if (!panel) return;
  const int32_t width = Int(p, 2), height = Int(p, 3);
  const Surface& old = panel->Pixels();
  if (old.Width() < width || old.Height() < height) {
    TPanel& larger = Panels().Create(RoundedUp(width), RoundedUp(height));
    larger.Pixels().Draw(0, 0, old.ClientRect(), old, false);
    panel = &Panels().Replace(*panel, larger);
  }
  SetResultNative(p, panel);
}

void Width(TValue* p, int32_t argc, int32_t) {
  if (TPanel* panel = Target(p, argc, 1)) SetInt(*p, panel->Pixels().Width());
}
void Height(TValue* p, int32_t argc, int32_t) {
  if (TPanel* panel = Target(p, argc, 1)) SetInt(*p, panel->Pixels().Height());
}

void SetTransparentColor(TValue* p, int32_t argc, int32_t) {
  if (TPanel* panel = Target(p, argc, 2)) panel->Pixels().SetTransparentColor(Surface::ColorMatch(Color(p, 2)));
}

// drawSprite(panel, x, y, pattern, mirrored = false): centred as on the
// screen; any true value mirrors.
void DrawSprite(TValue* p, int32_t argc, int32_t) {
  TPanel* panel = Target(p, argc, 4);
  if (!panel) return;
  TGrpSprite sprite;
  sprite.x = Int(p, 2);
  sprite.y = Int(p, 3);
  sprite.pattern = Int(p, 4);
  sprite.mirrored = argc >= 5 && AsBool(Arg(p, 5));
  sprite.Draw(panel->Pixels());
}

// drawDxSprite(panel, x, y, pattern, mirrored, angle, scaleX, scaleY):
// a null scaleY is scaleX; always opaque.
void DrawDxSprite(TValue* p, int32_t argc, int32_t) {
  TPanel* panel = Target(p, argc, 7);
  if (!panel) return;
  TDxGrpSprite sprite;
  sprite.x = Int(p, 2);
  sprite.y = Int(p, 3);
  sprite.pattern = Int(p, 4);
  sprite.mirrored = AsBool(Arg(p, 5));
  sprite.angle = Int(p, 6);
  sprite.alpha = 255;
  sprite.scaleX = AsFloat(Arg(p, 7));
  sprite.scaleY = argc >= 8 && Arg(p, 8).tag != vtNull ? AsFloat(Arg(p, 8)) : sprite.scaleX;
  sprite.Draw(panel->Pixels());
}

// drawLine / fillRect(panel, x1, y1, x2, y2, colour)
template <class Kind>
void DrawTwoCorners(TValue* p, int32_t argc) {
  TPanel* panel = Target(p, argc, 6);
  if (!panel) return;
  Kind sprite;
  sprite.x = Int(p, 2);
  sprite.y = Int(p, 3);
  sprite.x2 = Int(p, 4);
  sprite.y2 = Int(p, 5);
  sprite.color = Color(p, 6);
  sprite.Draw(panel->Pixels());
}
void DrawLine(TValue* p, int32_t argc, int32_t) { DrawTwoCorners<TLineSprite>(p, argc); }
void FillRect(TValue* p, int32_t argc, int32_t) { DrawTwoCorners<TRectSprite>(p, argc); }

// fillPolygon(panel, x, y, count, colour): the polygon table's first points
// moved by (x, y) less the adjust offset.
void FillPolygon(TValue* p, int32_t argc, int32_t) {
  TPanel* panel = Target(p, argc, 5);
  if (!panel) return;
  const SpriteDrawingState& state = DrawingState();
  const int32_t x = WrapSub(Int(p, 2), state.adjust.x), y = WrapSub(Int(p, 3), state.adjust.y);
  const int32_t count = std::clamp(Int(p, 4), 0, kMostPolygonPoints);
  TPolygonSprite sprite;
  sprite.points.resize(count);
  for (int32_t i = 0; i < count; ++i) sprite.points[i] = {WrapAdd(x, state.polygon[i].x), WrapAdd(y, state.polygon[i].y)};
  sprite.color = Color(p, 5);
  sprite.Draw(panel->Pixels());
}

// drawText(panel, x, y, text, colour, size): in the current font.
void DrawText(TValue* p, int32_t argc, int32_t) {
  TPanel* panel = Target(p, argc, 6);
  if (!panel) return;
  TTxtSprite sprite;
  sprite.x = Int(p, 2);
  sprite.y = Int(p, 3);
  sprite.text = Text(Arg(p, 4));
  sprite.color = Color(p, 5);
  sprite.size = Int(p, 6);
  const FontChoice& font = DrawingState().currentFont;
  sprite.fontName = font.name;
  sprite.bold = font.bold;
  sprite.italic = font.italic;
  sprite.underline = font.underline;
  sprite.Draw(panel->Pixels());
}

// getPixel(panel, x, y): the colour (0xBBGGRR), or -1 outside the panel.
void GetPixel(TValue* p, int32_t argc, int32_t) {
  TPanel* panel = Target(p, argc, 3);
  if (!panel) return;
  const Surface& pixels = panel->Pixels();
  const int32_t x = Int(p, 2), y = Int(p, 3);
  const bool inside = x >= 0 && y >= 0 && x < pixels.Width() && y < pixels.Height();
  SetInt(*p, inside ? static_cast<int32_t>(Surface::ColorMatch(pixels.ReadPixel(x, y))) : kInvalidColor);
}

// copyRect(to, left, top, right, bottom, from, left, top, right, bottom):
// scaled to fit, the source's colour key left out.
void CopyRect(TValue* p, int32_t argc, int32_t) {
  TPanel* to = Target(p, argc, 10);
  TPanel* from = to ? PanelOf(Arg(p, 6)) : nullptr;
  if (!from) return;
  to->Pixels().StretchDraw(RectAt(p, 2), RectAt(p, 7), from->Pixels(), true);
  SetInt(*p, 1);
}

// draw(panel, x, y, mapWidth, mapHeight, scrollX, scrollY, viewWidth,
// viewHeight, z, alpha, angle, rotated = false): a map view of the panel in
// the display list, owned by the receiver's "target", recorded on every
// call whether or not the frame draws.
void Draw(TValue* p, int32_t argc, int32_t) {
  TPanel* panel = Target(p, argc, 12);
  TSpriteList* list = Targets().displayList;
  if (!panel || !list) return;
  TValue owner;
  if (TfObject* receiver = ObjectOf(Receiver(p)))
    if (const TValue* target = MemberSlot(receiver, "target")) owner = *target;
  auto& sprite = list->Add<TMapSprite>(owner);
  const Point& adjust = DrawingState().adjust;
  sprite.x = WrapSub(Int(p, 2), adjust.x);
  sprite.y = WrapSub(Int(p, 3), adjust.y);
  sprite.map = panel->Shared();
  sprite.mapWidth = Int(p, 4);
  sprite.mapHeight = Int(p, 5);
  sprite.scrollX = Int(p, 6);
  sprite.scrollY = Int(p, 7);
  sprite.viewWidth = Int(p, 8);
  sprite.viewHeight = Int(p, 9);
  sprite.zOrder = Int(p, 10);
  sprite.alpha = Int(p, 11);
  sprite.angle = Int(p, 12);
  sprite.rotated = argc >= 13 && AsBool(Arg(p, 13));
}

// save(panel, name, left, top, right, bottom): that rectangle as a BMP in
// the page's "files" (pixels outside the panel black); 1 when written,
// 0 when the name is refused or the file cannot be written.
void Save(TValue* p, int32_t argc, int32_t) {
  TPanel* panel = Target(p, argc, 6);
  if (!panel) return;
  SetInt(*p, 0);
  const std::optional<std::string> path = PanelFilePath(Text(Arg(p, 2)));
  const Rect area = RectAt(p, 3);
  const int64_t width = int64_t{area.right} - area.left, height = int64_t{area.bottom} - area.top;
  if (!path || width < 1 || height < 1 || width > PanelStore::kLargestSide || height > PanelStore::kLargestSide ||
      width * height > PanelStore::kLargestPixels)
    return;
  device::Image image;
  image.width = static_cast<int32_t>(width);
  image.height = static_cast<int32_t>(height);
  image.pixels.resize(static_cast<size_t>(width * height));
  const Surface& pixels = panel->Pixels();
  for (int64_t y = 0; y < height; ++y)
    for (int64_t x = 0; x < width; ++x)
      image.pixels[static_cast<size_t>(y * width + x)] =
          pixels.ReadPixel(static_cast<int32_t>(area.left + x), static_cast<int32_t>(area.top + y));
  if (!MakeDirs(*PanelFilesFolder())) return;
  if (device::SaveBmpFile(image, ToNativePath(*path))) SetInt(*p, 1);
}

// load(panel, name): the picture (BMP or PNG) in a new panel that replaces
// this one; 0, with this panel kept, when the file is missing, refused,
// damaged or too large.
void Load(TValue* p, int32_t argc, int32_t) {
  TPanel* panel = Target(p, argc, 2);
  if (!panel) return;
  SetInt(*p, 0);
  const std::optional<std::string> path = PanelFilePath(Text(Arg(p, 2)));
  if (!path) return;
  const std::string native = ToNativePath(*path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(native, error)) return;
  const std::optional<device::Image> image = device::LoadImageFile(native);
  if (!image || !Panels().Fits(image->width, image->height)) return;
  TPanel& loaded = Panels().Create(image->width, image->height);
  std::memcpy(loaded.Pixels().Pixels(), image->pixels.data(), image->pixels.size() * sizeof(uint32_t));
  SetResultNative(p, &Panels().Replace(*panel, loaded));
}

constexpr NativeEntry kPanel[] = {
    {"_n_init", Init},
    {"_n_free", Free},
    {"_n_resize", Resize},
    {"_n_regetWidth", Width},
    {"_n_regetHeight", Height},
    {"_n_setTransparentColor", SetTransparentColor},
    {"_n_drawSprite", DrawSprite},
    {"_n_drawDxSprite", DrawDxSprite},
    {"_n_drawLine", DrawLine},
    {"_n_fillRect", FillRect},
    {"_n_fillPolygon", FillPolygon},
    {"_n_drawText", DrawText},
    {"_n_getPixel", GetPixel},
    {"_n_copyRect", CopyRect},
    {"_n_draw", Draw},
    {"_n_save", Save},
    {"_n_load", Load},
    {"_n_patternOf", PatternOfName},
};
constexpr NativeGroup kPanelGroup{"Panel", kPanel};

}  // namespace

const NativeGroup& PanelNatives() { return kPanelGroup; }

}  // namespace vorda

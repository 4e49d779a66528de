// The natives of "classes.scr.Sprite": scripts draw in immediate mode, and
// each drawing native records one sprite in the display list, during the
// drawn frame only. A recorded sprite belongs to the object that recorded
// it (for mouse clicks) and is moved by the adjust offset.
#include <algorithm>
#include <string>

#include "runtime/native_interface.h"
#include "screen/pattern_list.h"
#include "screen/picture_names.h"
#include "screen/screen_natives.h"
#include "screen/sprite_drawing_state.h"
#include "screen/sprite_list.h"
#include "screen/sprite_targets.h"
#include "screen/wrapping_int.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kDefaultTextSize = 12;
constexpr int32_t kMapDepth = 10;
// The most points a polygon takes from the table (one fewer than it holds).
constexpr int32_t kMostPolygonPoints = SpriteDrawingState::kPolygonPoints - 1;

// The display list while the frame draws, else nullptr: recording natives
// record nothing outside the drawn frame.
TSpriteList* Recording() {
  SpriteTargets& targets = Targets();
  return targets.drawFrame ? targets.displayList : nullptr;
}

int32_t IntArg(TValue* p, int32_t argc, int32_t i, int32_t fallback) { return argc >= i ? AsInt(Arg(p, i)) : fallback; }
uint32_t ColorArg(TValue* p, int32_t argc, int32_t i) {
  return static_cast<uint32_t>(IntArg(p, argc, i, static_cast<int32_t>(kWhite)));
}
bool IsOne(const TValue& v) { return AsInt(v) == 1; }

// Copies a value's text into `text`, reusing its storage.
void CopyText(const TValue& value, std::string& text) {
  if (const std::string* held = StringObjectText(value))
    text.assign(*held);
  else
    text = ToText(value);
}

// x and y of a recorded sprite: the script's position less the adjust offset.
Point Adjusted(int32_t x, int32_t y) {
  const Point& adjust = DrawingState().adjust;
  return {WrapSub(x, adjust.x), WrapSub(y, adjust.y)};
}

// A new sprite of that kind owned by the receiver, at the position of
// arguments xArg and xArg + 1 (adjusted); nullptr outside the drawn frame
// or with fewer than `minimum` arguments.
template <class Kind>
Kind* Record(TValue* p, int32_t argc, int32_t minimum, int32_t xArg) {
  TSpriteList* list = Recording();
  if (argc < minimum || !list) return nullptr;
  auto& sprite = list->Add<Kind>(*p);
  Point at = Adjusted(AsInt(Arg(p, xArg)), AsInt(Arg(p, xArg + 1)));
  sprite.x = at.x;
  sprite.y = at.y;
  return &sprite;
}

void Init(TValue* p, int32_t, int32_t) { SetInt(*p, 1); }

// set(unused, x, y, pattern, mirrored = 0, z = 0)
void Set(TValue* p, int32_t argc, int32_t) {
  auto* sprite = Record<TGrpSprite>(p, argc, 4, 2);
  if (!sprite) return;
  sprite->pattern = AsInt(Arg(p, 4));
  sprite->mirrored = argc >= 5 && IsOne(Arg(p, 5));
  sprite->zOrder = IntArg(p, argc, 6, 0);
}

// setText(x, y, text, colour = white, size = 12, z = 0)
void SetText(TValue* p, int32_t argc, int32_t) {
  auto* sprite = Record<TTxtSprite>(p, argc, 3, 1);
  if (!sprite) return;
  // Old scripts that leave out the colour and size are pointed out.
  if (argc < 5) tools::ReportError("SetText..." + std::to_string(argc), nullptr, true);
  CopyText(Arg(p, 3), sprite->text);
  sprite->color = ColorArg(p, argc, 4);
  sprite->size = IntArg(p, argc, 5, kDefaultTextSize);
  sprite->zOrder = IntArg(p, argc, 6, 0);
  const FontChoice& font = DrawingState().currentFont;
  sprite->fontName.assign(font.name);
  sprite->bold = font.bold;
  sprite->italic = font.italic;
  sprite->underline = font.underline;
}

// setFont(name, bold = false, italic = false, underline = false)
void SetFont(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  FontChoice& font = DrawingState().currentFont;
  CopyText(Arg(p, 1), font.name);
  font.bold = argc >= 2 && AsBool(Arg(p, 2));
  font.italic = argc >= 3 && AsBool(Arg(p, 3));
  font.underline = argc >= 4 && AsBool(Arg(p, 4));
}

// textExtent(wantHeight, text, size): measured on the drawing target in the
// font text was last drawn in there.
void TextExtent(TValue* p, int32_t argc, int32_t) {
  if (argc < 3) return;
  const Surface* target = Targets().target;
  if (!target) {
    SetInt(*p, 0);
    return;
  }
  const SpriteDrawingState& state = DrawingState();
  static const FontChoice kDefaultFont;
  const FontChoice& font = state.fontCanvas == target ? state.canvasFont : kDefaultFont;
  Point extent = Surface::TextExtent(ToText(Arg(p, 2)),
                                     {font.name, AsInt(Arg(p, 3)), font.bold, font.italic, font.underline});
  SetInt(*p, AsBool(Arg(p, 1)) ? extent.y : extent.x);
}

// Records a line or rectangle sprite: (x1, y1, x2, y2, colour = white, z = 0).
template <class Kind>
void RecordTwoCorners(TValue* p, int32_t argc) {
  auto* sprite = Record<Kind>(p, argc, 4, 1);
  if (!sprite) return;
  // The offset moves the whole shape, both corners.
  Point to = Adjusted(AsInt(Arg(p, 3)), AsInt(Arg(p, 4)));
  sprite->x2 = to.x;
  sprite->y2 = to.y;
  sprite->color = ColorArg(p, argc, 5);
  sprite->zOrder = IntArg(p, argc, 6, 0);
}

void DrawLine(TValue* p, int32_t argc, int32_t) { RecordTwoCorners<TLineSprite>(p, argc); }
void FillRect(TValue* p, int32_t argc, int32_t) { RecordTwoCorners<TRectSprite>(p, argc); }

// setPolygon(index, x, y): one point of the table; other indices are ignored.
void SetPolygon(TValue* p, int32_t argc, int32_t) {
  if (argc < 3) return;
  int32_t index = AsInt(Arg(p, 1));
  if (index < 0 || index >= SpriteDrawingState::kPolygonPoints) return;
  DrawingState().polygon[index] = {AsInt(Arg(p, 2)), AsInt(Arg(p, 3))};
}

// fillPolygon(x, y, count, colour = white, z = 0): the table's first points
// moved by (x, y).
void FillPolygon(TValue* p, int32_t argc, int32_t) {
  auto* sprite = Record<TPolygonSprite>(p, argc, 3, 1);
  if (!sprite) return;
  int32_t count = std::clamp(AsInt(Arg(p, 3)), 0, kMostPolygonPoints);
  const auto& table = DrawingState().polygon;
  sprite->points.resize(count);
  for (int32_t i = 0; i < count; ++i) sprite->points[i] = {WrapAdd(sprite->x, table[i].x), WrapAdd(sprite->y, table[i].y)};
  sprite->color = ColorArg(p, argc, 4);
  sprite->zOrder = IntArg(p, argc, 5, 0);
}

// drawDxSprite(x, y, pattern, mirrored, z, angle, alpha, scaleX, scaleY = scaleX)
void DrawDxSprite(TValue* p, int32_t argc, int32_t) {
  auto* sprite = Record<TDxGrpSprite>(p, argc, 8, 1);
  if (!sprite) return;
  sprite->pattern = AsInt(Arg(p, 3));
  sprite->mirrored = IsOne(Arg(p, 4));
  sprite->zOrder = AsInt(Arg(p, 5));
  sprite->angle = AsInt(Arg(p, 6));
  sprite->alpha = AsInt(Arg(p, 7));
  sprite->scaleX = AsFloat(Arg(p, 8));
  sprite->scaleY = argc >= 9 ? AsFloat(Arg(p, 9)) : sprite->scaleX;
}

// drawMapSprite(scrollX, scrollY, viewWidth, viewHeight, z = 10): the map
// surface at (0, 0), with no owner and no adjust offset; nothing without a
// map surface (see "setMapPat").
void DrawMapSprite(TValue* p, int32_t argc, int32_t) {
  TSpriteList* list = Recording();
  std::shared_ptr<const Surface> map = Targets().map.lock();
  if (argc < 4 || !list || !map) return;
  auto& sprite = list->Add<TMapSprite>(TValue{});
  sprite.x = 0;
  sprite.y = 0;
  sprite.map = map;
  sprite.mapWidth = map->Width();
  sprite.mapHeight = map->Height();
  sprite.scrollX = AsInt(Arg(p, 1));
  sprite.scrollY = AsInt(Arg(p, 2));
  sprite.viewWidth = AsInt(Arg(p, 3));
  sprite.viewHeight = AsInt(Arg(p, 4));
  sprite.zOrder = IntArg(p, argc, 5, kMapDepth);
  sprite.alpha = 255;
  sprite.angle = 0;
  sprite.rotated = false;
}

// drawChip(x, y, pattern): the pattern drawn at once onto the map surface,
// its top-left corner at (x, y); nothing without a map surface.
void DrawChip(TValue* p, int32_t argc, int32_t) {
  std::shared_ptr<Surface> map = Targets().map.lock();
  if (argc < 3 || !map) return;
  TPatRects* sheet = nullptr;
  const TPatElem* element = PatternList().Find(AsInt(Arg(p, 3)), &sheet);
  if (!element) return;
  ApplyColorKey(*sheet, element->transparentColor);
  map->Draw(AsInt(Arg(p, 1)), AsInt(Arg(p, 2)), element->rect, sheet->surface, true);
}

void PatternWidth(TValue* p, int32_t argc, int32_t) {
  if (argc >= 1) SetInt(*p, PatternList().Size(AsInt(Arg(p, 1))).x);
}
void PatternHeight(TValue* p, int32_t argc, int32_t) {
  if (argc >= 1) SetInt(*p, PatternList().Size(AsInt(Arg(p, 1))).y);
}

// Sprites live in the display list, which frees them itself.
void Free(TValue*, int32_t, int32_t) {}

constexpr NativeEntry kSprite[] = {
    {"native_init", Init},
    {"native_set", Set},
    {"native_setText", SetText},
    {"_n_setFont", SetFont},
    {"native_textExtent", TextExtent},
    {"native_drawLine", DrawLine},
    {"native_fillRect", FillRect},
    {"_n_setPolygon", SetPolygon},
    {"_n_fillPolygon", FillPolygon},
    {"_n_drawDxSprite", DrawDxSprite},
    {"_n_drawMapSprite", DrawMapSprite},
    {"_n_drawChip", DrawChip},
    {"native_getPWidth", PatternWidth},
    {"native_getPHeight", PatternHeight},
    {"native_free", Free},
    {"_n_patternOf", PatternOfName},
};
constexpr NativeGroup kSpriteGroup{"classes.scr.Sprite", kSprite};

}  // namespace

const NativeGroup& SpriteNatives() { return kSpriteGroup; }

}  // namespace vorda

#include "screen/sprites.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "screen/pattern_list.h"
#include "screen/sprite_drawing_state.h"
#include "screen/wrapping_int.h"

namespace vorda {
namespace {

// A scaled size as an integer; sizes a script could make absurd (huge,
// infinite, not a number) are held to the 32-bit range.
int32_t TruncToInt(double value) {
  if (!(value == value)) return 0;
  constexpr double kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(std::trunc(std::clamp(value, kMin, kMax)));
}

// A coordinate worked out in 64 bits, held to the 32-bit range (where no
// surface reaches anyway).
int32_t Fit(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
Rect Fit(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return {Fit(left), Fit(top), Fit(right), Fit(bottom)};
}

// A rectangle of the given size centred on (x, y) as the sprites centre
// their patterns: its left and top are (x, y) less half the size, the half
// rounded toward zero.
Rect CentredOn(int32_t x, int32_t y, int32_t width, int32_t height) {
  int32_t left = WrapSub(x, width / 2), top = WrapSub(y, height / 2);
  return {left, top, WrapAdd(left, width), WrapAdd(top, height)};
}

// The pattern of a number, with its sheet keyed for its transparent colour;
// nullptr when the number names no pattern.
const TPatElem* KeyedPattern(int32_t pattern, TPatRects*& sheet) {
  const TPatElem* element = PatternList().Find(pattern, &sheet);
  if (element) ApplyColorKey(*sheet, element->transparentColor);
  return element;
}

// The source rectangle of a pattern, in the mirrored form the surface
// copies left-right reversed when asked to mirror.
Rect SourceOf(const TPatElem& element, const TPatRects& sheet, bool mirrored) {
  const Rect& r = element.rect;
  if (!mirrored) return r;
  int32_t width = sheet.surface.Width();
  return {width - r.left, r.top, width - r.right, r.bottom};
}

}  // namespace

int32_t Angle256(int32_t degrees) {
  // In 64 bits: the most negative angle has no positive counterpart in 32.
  int64_t a = degrees;
  int64_t normalised = a < 0 ? (360 - (-a % 360)) % 360 : a % 360;
  return static_cast<int32_t>(normalised * 256 / 360);
}

// ---- the owner ----

void TfSprite::SetOwner(const TValue& object) {
  ReleaseOwner();
  if (object.tag != vtObject) return;
  owner_ = object;
  Retain(owner_);
}

void TfSprite::ReleaseOwner() {
  TfObject* owner = ObjectOf(owner_);
  // A count of 0 or less: the object was destroyed whoever held it (a page
  // ending); its block is not ours to count down any more.
  if (owner && owner->refCount > 0) Release(owner_);
  owner_ = TValue{};
}

// ---- patterns ----

void TGrpSprite::Draw(Surface& target) {
  TPatRects* sheet = nullptr;
  const TPatElem* element = KeyedPattern(pattern, sheet);
  if (!element) return;
  Rect at = CentredOn(x, y, element->rect.Width(), element->rect.Height());
  target.Draw(at.left, at.top, SourceOf(*element, *sheet, mirrored), sheet->surface, true);
}

Rect TGrpSprite::Bounds() const {
  const TPatElem* element = PatternList().Find(pattern, nullptr);
  if (!element) return {x, y, x + 1, y + 1};
  return CentredOn(x, y, element->rect.Width(), element->rect.Height());
}

void TDxGrpSprite::Draw(Surface& target) {
  TPatRects* sheet = nullptr;
  const TPatElem* element = KeyedPattern(pattern, sheet);
  if (!element) return;
  const Rect& r = element->rect;
  // A negative width is what turns the rotated copy over left-right.
  int32_t width = mirrored ? -r.Width() : r.Width();
  int32_t drawnWidth = TruncToInt(width * scaleX + 0.5);
  int32_t drawnHeight = TruncToInt(r.Height() * scaleY + 0.5);
  target.RotatedAlphaDraw(x, y, drawnWidth, drawnHeight, r, sheet->surface, 0.5, 0.5, true, Angle256(angle), alpha);
}

Rect TDxGrpSprite::Bounds() const {
  const TPatElem* element = PatternList().Find(pattern, nullptr);
  if (!element) return {x, y, x + 1, y + 1};
  return CentredOn(x, y, TruncToInt(element->rect.Width() * scaleX), TruncToInt(element->rect.Height() * scaleY));
}

// ---- text and shapes ----

void TTxtSprite::Draw(Surface& target) {
  target.TextOut(x, y, text, Font(), Surface::ColorMatch(color));
  SpriteDrawingState& state = DrawingState();
  state.fontCanvas = &target;
  state.canvasFont.name = fontName;
  state.canvasFont.bold = bold;
  state.canvasFont.italic = italic;
  state.canvasFont.underline = underline;
}

Rect TTxtSprite::Bounds() const {
  Point extent = Surface::TextExtent(text, Font());
  return {x, y, WrapAdd(x, extent.x), WrapAdd(y, extent.y)};
}

Rect TTwoCornerSprite::Bounds() const {
  return {std::min(x, x2), std::min(y, y2), std::max(x, x2), std::max(y, y2)};
}

void TLineSprite::Draw(Surface& target) { target.Line(x, y, x2, y2, Surface::ColorMatch(color)); }
void TRectSprite::Draw(Surface& target) { target.FillRect({x, y, x2, y2}, Surface::ColorMatch(color)); }

void TPolygonSprite::Draw(Surface& target) {
  if (!points.empty()) target.FillPolygon(points, Surface::ColorMatch(color));
}
Rect TPolygonSprite::Bounds() const { return {WrapSub(x, 10), WrapSub(y, 10), WrapAdd(x, 10), WrapAdd(y, 10)}; }

// ---- the map ----

void TMapSprite::DrawPiece(Surface& target, Rect source, int32_t toX, int32_t toY) const {
  if (alpha > 254)
    target.Draw(toX, toY, source, *map, true);
  else
    target.AlphaDraw({toX, toY, WrapAdd(toX, source.Width()), WrapAdd(toY, source.Height())}, source, *map, true,
                     alpha);
}

void TMapSprite::Draw(Surface& target) {
  if (!map) return;
  if (rotated) {
    Rect whole{0, 0, mapWidth, mapHeight};
    if (alpha > 254)
      target.RotatedDraw(x, y, viewWidth, viewHeight, whole, *map, 0.5, 0.5, true, Angle256(angle));
    else
      target.RotatedAlphaDraw(x, y, viewWidth, viewHeight, whole, *map, 0.5, 0.5, true, Angle256(angle), alpha);
    return;
  }
  // The view may run over the map's right and bottom edges: the rest comes
  // from its left and top. (In 64 bits: scroll offsets come from scripts.)
  int64_t across = std::min<int64_t>(viewWidth, int64_t{mapWidth} - scrollX);
  int64_t down = std::min<int64_t>(viewHeight, int64_t{mapHeight} - scrollY);
  bool wrapsDown = down < viewHeight, wrapsAcross = across < viewWidth;
  int64_t restAcross = viewWidth - across, restDown = viewHeight - down;
  DrawPiece(target, Fit(scrollX, scrollY, scrollX + across, scrollY + down), x, y);
  if (wrapsDown) DrawPiece(target, Fit(scrollX, 0, scrollX + across, restDown), x, Fit(y + down));
  if (wrapsAcross) DrawPiece(target, Fit(0, scrollY, restAcross, scrollY + down), Fit(x + across), y);
  if (wrapsDown && wrapsAcross) DrawPiece(target, Fit(0, 0, restAcross, restDown), Fit(x + across), Fit(y + down));
}

Rect TMapSprite::Bounds() const {
  if (rotated) return CentredOn(x, y, viewWidth, viewHeight);
  return {x, y, WrapAdd(x, viewWidth), WrapAdd(y, viewHeight)};
}

}  // namespace vorda

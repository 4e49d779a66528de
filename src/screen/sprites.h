// Sprites: one drawing a script asked for in a frame (a pattern, a text, a
// line, a rectangle, a polygon, a scrolling map), kept until the next drawn
// frame so that the screen can be drawn again and clicked on. Each kind
// draws itself onto a surface and tells the rectangle it covers, for
// hit-testing. A sprite holds a counted reference to the script object
// that recorded it (its owner), released when the sprite is freed, so a
// click on last frame's sprite never reaches an object that is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "screen/geometry.h"
#include "screen/surface.h"

namespace vorda {

// The kinds, for the display list's pools of reusable sprites.
enum class SpriteKind : uint8_t { Grp, DxGrp, Txt, Line, Rect, Polygon, Map };
inline constexpr size_t kSpriteKindCount = 7;

class TfSprite {
 public:
  TfSprite() = default;
  TfSprite(const TfSprite&) = delete;
  TfSprite& operator=(const TfSprite&) = delete;
  virtual ~TfSprite() { ReleaseOwner(); }

  virtual void Draw(Surface& target) { (void)target; }
  // Lets go of what the sprite holds besides its owner, when the display
  // list empties (a pooled sprite waits for reuse).
  virtual void ReleaseHeld() {}
  virtual Rect Bounds() const { return {}; }

  // Takes a count on the owner when it is an object; anything else leaves
  // the sprite without one.
  void SetOwner(const TValue& object);
  void ReleaseOwner();
  TfObject* Owner() const { return ObjectOf(owner_); }

  int32_t x = 0;
  int32_t y = 0;
  int32_t zOrder = 0;
  // Recording order within the display list (equal depths draw in it).
  uint32_t sequence = 0;

 private:
  TValue owner_;
};

// A pattern (a rectangle of a sprite sheet), centred on (x, y).
class TGrpSprite : public TfSprite {
 public:
  static constexpr SpriteKind kKind = SpriteKind::Grp;
  void Draw(Surface& target) override;
  Rect Bounds() const override;

  int32_t pattern = 0;
  bool mirrored = false;
};

// A pattern scaled, turned and blended about its centre (x, y).
class TDxGrpSprite : public TGrpSprite {
 public:
  static constexpr SpriteKind kKind = SpriteKind::DxGrp;
  void Draw(Surface& target) override;
  Rect Bounds() const override;

  double scaleX = 1.0;
  double scaleY = 1.0;
  int32_t alpha = 255;
  int32_t angle = 0;  // degrees
};

// A text with its top-left corner at (x, y), on a clear background.
class TTxtSprite : public TfSprite {
 public:
  static constexpr SpriteKind kKind = SpriteKind::Txt;
  void Draw(Surface& target) override;
  Rect Bounds() const override;

  std::string fontName;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  uint32_t color = 0xFFFFFF;  // 0x00BBGGRR
  int32_t size = 12;
  std::string text;

  FontSpec Font() const { return {fontName, size, bold, italic, underline}; }
};

// A shape between two corners, (x, y) and (x2, y2), in one colour; its
// bounds are the rectangle the corners span.
class TTwoCornerSprite : public TfSprite {
 public:
  Rect Bounds() const override;

  int32_t x2 = 0;
  int32_t y2 = 0;
  uint32_t color = 0xFFFFFF;
};

// A line from (x, y) to (x2, y2), the end point left out.
class TLineSprite : public TTwoCornerSprite {
 public:
  static constexpr SpriteKind kKind = SpriteKind::Line;
  void Draw(Surface& target) override;
};

// The filled rectangle (x, y)-(x2, y2), right and bottom edges left out.
class TRectSprite : public TTwoCornerSprite {
 public:
  static constexpr SpriteKind kKind = SpriteKind::Rect;
  void Draw(Surface& target) override;
};

// A filled polygon through its points (already offset by x, y).
class TPolygonSprite : public TfSprite {
 public:
  static constexpr SpriteKind kKind = SpriteKind::Polygon;
  void Draw(Surface& target) override;
  Rect Bounds() const override;

  std::vector<Point> points;  // its count is the polygon's
  uint32_t color = 0xFFFFFF;
};

// A view of a map surface that wraps around at its edges, scrolled to
// (scrollX, scrollY), at (x, y); or, rotated, the whole map turned about
// (x, y) and scaled to the view's size.
class TMapSprite : public TfSprite {
 public:
  static constexpr SpriteKind kKind = SpriteKind::Map;
  void Draw(Surface& target) override;
  Rect Bounds() const override;
  void ReleaseHeld() override { map.reset(); }

  // Shared with the panel it shows, so the pixels outlive a panel freed
  // before the list is drawn again; nothing is drawn without one.
  std::shared_ptr<const Surface> map;
  int32_t mapWidth = 0;
  int32_t mapHeight = 0;
  int32_t scrollX = 0;
  int32_t scrollY = 0;
  int32_t viewWidth = 0;
  int32_t viewHeight = 0;
  int32_t alpha = 255;
  int32_t angle = 0;  // degrees
  bool rotated = false;

 private:
  void DrawPiece(Surface& target, Rect source, int32_t toX, int32_t toY) const;
};

// An angle in degrees as 256ths of a turn, after bringing it into 0..359.
int32_t Angle256(int32_t degrees);

}  // namespace vorda

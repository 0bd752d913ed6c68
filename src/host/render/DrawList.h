#pragma once
// The per-frame list of things to draw. Components submit sprites, line strips, tile layers,
// rectangles, text and particle quads; the renderer draws them sorted by sorting layer, then order
// in layer, then submission (so equal keys keep the order they were submitted in).
//
// The list is reserved once and cleared every frame; in steady state submitting allocates nothing
// (variable-length data - line points, text, particle quads - goes into arenas that keep their
// capacity). Tile cells are NOT copied: the grid must stay alive until the frame is rendered.
//
// Spaces: World coordinates are in world units with y up and go through the camera; Screen
// coordinates are output pixels, origin top-left, y down. A sprite's pivot is given in the picture's
// own 0..1 frame with (0,0) at the corner where the space's axes start: bottom-left in the world,
// top-left on the screen. A negative scale mirrors the picture along that axis.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "host/core/Math.h"

namespace host {

// Pictures are small integers handed out by the PictureCache; 0 draws nothing.
using PictureId = std::uint32_t;
constexpr PictureId kNoPicture = 0;

// A tile cell: picture id in the low bits, mirror flags in the top three (the bit layout the level
// editor writes, so converted maps keep their flags). Diagonal = swap x and y before the others.
constexpr std::uint32_t kTileFlipX = 0x80000000u;
constexpr std::uint32_t kTileFlipY = 0x40000000u;
constexpr std::uint32_t kTileFlipDiagonal = 0x20000000u;
constexpr std::uint32_t kTilePictureMask = 0x1FFFFFFFu;

enum class Space : std::uint8_t { World, Screen };
// FlashWhite draws the picture's shape as a solid tint colour (hit flashes).
enum class Material : std::uint8_t { Normal, FlashWhite };
// How much of a picture shows: Horizontal fills from the left, Vertical from the bottom, Radial
// clockwise from the top (cool-down dials).
enum class Fill : std::uint8_t { None, Horizontal, Vertical, Radial };
enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

// 2x3 affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Translate * rotate (degrees, counter-clockwise with y up) * scale.
  static Affine2 trs(Vec2 position, float rotationDegrees = 0, Vec2 scale = {1, 1});
  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // (this * o).apply(p) == this->apply(o.apply(p))
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
};

struct SpriteDraw {
  PictureId picture = kNoPicture;
  Affine2 transform;           // local -> space; use Affine2::trs(position, rotation, scale)
  Vec2 size{1, 1};             // the picture's size before the transform (world units or pixels)
  Vec2 pivot{0.5f, 0.5f};      // the point of the picture at the transform's origin
  Color tint = Color::white();
  int sortingLayer = 0;
  int order = 0;
  Material material = Material::Normal;
  Fill fill = Fill::None;
  float fillAmount = 1.0f;     // 0..1
  Space space = Space::World;
};

struct LineDraw {
  float width = 0.1f;          // world units (pixels in screen space)
  Color color = Color::white();
  bool closed = false;         // join the last point back to the first
  int sortingLayer = 0;
  int order = 0;
  Space space = Space::World;
};

struct TileLayerDraw {
  const std::uint32_t* cells = nullptr;  // rows * columns, row 0 at the top
  int columns = 0;
  int rows = 0;
  Vec2 origin;                 // world position of the grid's top-left corner
  Vec2 tileSize{1, 1};         // world units
  Color tint = Color::white();
  int sortingLayer = 0;
  int order = 0;
};

struct RectDraw {
  Rect rect;                   // world: minimum corner, y up; screen: top-left corner in pixels
  Color color = Color::white();
  bool filled = true;          // false: a one-pixel outline
  int sortingLayer = 0;
  int order = 0;
  Space space = Space::World;
};

struct TextDraw {
  Vec2 position;               // the anchor point that the alignment refers to
  float size = 24;             // glyph height: pixels on screen, world units in the world
  Color color = Color::white();
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  int sortingLayer = 0;
  int order = 0;
  Space space = Space::Screen;
};

struct ParticleQuad {
  Vec2 position;               // centre
  float size = 0.1f;           // edge length
  float rotation = 0;          // degrees
  Color color = Color::white();
};

struct ParticleBatchDraw {
  PictureId picture = kNoPicture;  // none: solid squares
  int sortingLayer = 0;
  int order = 0;
  Space space = Space::World;
};

class DrawList {
 public:
  enum class Kind : std::uint8_t { Sprite, Line, Tiles, Rect, Text, Particles };
  struct Command {
    Kind kind;
    std::uint32_t index;     // into the list of that kind
    std::uint64_t key;       // sorting layer and order packed
    std::uint32_t sequence;  // submission number
  };
  struct Line { LineDraw style; std::uint32_t first, count; };
  struct Text { TextDraw style; std::uint32_t first, length; };
  struct Particles { ParticleBatchDraw style; std::uint32_t first, count; };

  explicit DrawList(std::size_t commandCapacity = 4096);

  void clear();
  void sprite(const SpriteDraw& s);
  void line(std::span<const Vec2> points, const LineDraw& style);
  void tiles(const TileLayerDraw& t);
  void rect(const RectDraw& r);
  void text(std::string_view text, const TextDraw& style);
  void particles(std::span<const ParticleQuad> quads, const ParticleBatchDraw& style);

  std::size_t size() const { return commands_.size(); }
  bool empty() const { return commands_.empty(); }
  // The commands in drawing order (sorted on first call after a change).
  std::span<const Command> sorted() const;

  const SpriteDraw& spriteAt(std::uint32_t i) const { return sprites_[i]; }
  const Line& lineAt(std::uint32_t i) const { return lines_[i]; }
  const TileLayerDraw& tilesAt(std::uint32_t i) const { return tiles_[i]; }
  const RectDraw& rectAt(std::uint32_t i) const { return rects_[i]; }
  const Text& textAt(std::uint32_t i) const { return texts_[i]; }
  const Particles& particlesAt(std::uint32_t i) const { return particles_[i]; }
  std::span<const Vec2> pointsOf(const Line& l) const { return {points_.data() + l.first, l.count}; }
  std::string_view stringOf(const Text& t) const { return {chars_.data() + t.first, t.length}; }
  std::span<const ParticleQuad> quadsOf(const Particles& p) const { return {quads_.data() + p.first, p.count}; }

 private:
  void push(Kind kind, std::size_t index, int layer, int order);

  std::vector<Command> commands_;
  mutable std::vector<Command> sorted_;
  mutable bool sortedValid_ = true;

  std::vector<SpriteDraw> sprites_;
  std::vector<Line> lines_;
  std::vector<TileLayerDraw> tiles_;
  std::vector<RectDraw> rects_;
  std::vector<Text> texts_;
  std::vector<Particles> particles_;
  std::vector<Vec2> points_;
  std::vector<char> chars_;
  std::vector<ParticleQuad> quads_;
};

}  // namespace host

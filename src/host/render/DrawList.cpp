/*
 * Collects one frame's draw submissions: a submit method stores its data in the vector of its
 * kind, then push() adds a command with the index and a packed sort key. sorted() orders a copy of
 * the commands on demand, and clear() empties everything for the next frame. Indices and spans
 * taken from the list are stale after clear().
 */
#include "host/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace host {

Affine2 Affine2::trs(Vec2 position, float rotationDegrees, Vec2 scale) {
  float r = rotationDegrees * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  // Each scale factor multiplies one rotated axis: 90 degrees with scale {2, 1} gives about a=0,
  // b=2, c=-1, d=0, so (1, 0) lands 2 above the position.
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
}

DrawList::DrawList(std::size_t commandCapacity) {
  commands_.reserve(commandCapacity);
  sorted_.reserve(commandCapacity);
  sprites_.reserve(commandCapacity);
  lines_.reserve(64);
  tiles_.reserve(16);
  rects_.reserve(64);
  texts_.reserve(256);
  particles_.reserve(64);
  points_.reserve(1024);
  chars_.reserve(8192);
  quads_.reserve(4096);
}

void DrawList::clear() {
  commands_.clear();
  sorted_.clear();
  // Both command vectors are empty now, so they already agree and no sort is due.
  sortedValid_ = true;
  sprites_.clear();
  lines_.clear();
  tiles_.clear();
  rects_.clear();
  texts_.clear();
  particles_.clear();
  points_.clear();
  chars_.clear();
  quads_.clear();
}

void DrawList::push(Kind kind, std::size_t index, int layer, int order) {
  // Layer in the high half, order in the low half, both biased so that negatives sort first.
  auto l = static_cast<std::uint32_t>(static_cast<std::int64_t>(std::clamp(layer, -32768, 32767)) + 32768);
  // Widened to 64 bits first, since the bias would overflow an int. Order -1 becomes 2147483647
  // and order 0 becomes 2147483648, so -1 sorts first.
  auto o = static_cast<std::uint32_t>(static_cast<std::int64_t>(order) + 2147483648LL);
  commands_.push_back({kind, static_cast<std::uint32_t>(index), (std::uint64_t{l} << 32) | o,
                       static_cast<std::uint32_t>(commands_.size())});
  sortedValid_ = false;
}

void DrawList::sprite(const SpriteDraw& s) {
  if (s.picture == kNoPicture) return;
  sprites_.push_back(s);
  push(Kind::Sprite, sprites_.size() - 1, s.sortingLayer, s.order);
}

void DrawList::line(std::span<const Vec2> points, const LineDraw& style) {
  if (points.size() < 2) return;
  // The arena's size before the insert is where this strip starts, so the record must come first.
  // An offset stays valid when the arena reallocates; a pointer would not.
  lines_.push_back({style, static_cast<std::uint32_t>(points_.size()), static_cast<std::uint32_t>(points.size())});
  points_.insert(points_.end(), points.begin(), points.end());
  push(Kind::Line, lines_.size() - 1, style.sortingLayer, style.order);
}

void DrawList::tiles(const TileLayerDraw& t) {
  if (!t.cells || t.columns <= 0 || t.rows <= 0) return;
  tiles_.push_back(t);
  push(Kind::Tiles, tiles_.size() - 1, t.sortingLayer, t.order);
}

void DrawList::rect(const RectDraw& r) {
  rects_.push_back(r);
  push(Kind::Rect, rects_.size() - 1, r.sortingLayer, r.order);
}

void DrawList::text(std::string_view text, const TextDraw& style) {
  if (text.empty()) return;
  // The characters are copied below, so the caller's string need not outlive this call.
  texts_.push_back({style, static_cast<std::uint32_t>(chars_.size()), static_cast<std::uint32_t>(text.size())});
  chars_.insert(chars_.end(), text.begin(), text.end());
  push(Kind::Text, texts_.size() - 1, style.sortingLayer, style.order);
}

void DrawList::particles(std::span<const ParticleQuad> quads, const ParticleBatchDraw& style) {
  if (quads.empty()) return;
  particles_.push_back({style, static_cast<std::uint32_t>(quads_.size()), static_cast<std::uint32_t>(quads.size())});
  quads_.insert(quads_.end(), quads.begin(), quads.end());
  push(Kind::Particles, particles_.size() - 1, style.sortingLayer, style.order);
}

std::span<const DrawList::Command> DrawList::sorted() const {
  if (!sortedValid_) {
    // commands_ itself stays in submission order; the copy reuses the capacity of sorted_.
    sorted_.assign(commands_.begin(), commands_.end());
    // std::sort with the submission number as the last key: stable without stable_sort's buffer.
    std::sort(sorted_.begin(), sorted_.end(), [](const Command& x, const Command& y) {
      return x.key != y.key ? x.key < y.key : x.sequence < y.sequence;
    });
    sortedValid_ = true;
  }
  return sorted_;
}

}  // namespace host

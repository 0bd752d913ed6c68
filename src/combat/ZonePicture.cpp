/*
 * Rounds the box to a whole number of cells, then resizes each cell so the grid fills the width
 * exactly, and with fillHeight the height too. All of it happens once in Start.
 */
#include "combat/ZonePicture.h"

#include <algorithm>
#include <cmath>

#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"

using namespace host;

namespace {
constexpr int kMaxCells = 256;  // per zone; a bigger zone gets wider cells
}

void ZonePicture::Start() {
  GameObject* source = cell.get();
  auto* box = getComponent<BoxCollider2D>();
  if (!source || !box) {
    Log::error("ZonePicture on '" + gameObject()->path() + "': needs a cell template and a BoxCollider2D");
    return;
  }
  const Vec2 size = box->size();
  const Vec2 wanted{std::max(cellSize.x, 0.05f), std::max(cellSize.y, 0.05f)};
  const int columns = std::clamp(static_cast<int>(std::lround(size.x / wanted.x)), 1, kMaxCells);
  // Rows share the cell budget with columns: 100 columns leave at most 256 / 100 = 2 rows.
  const int rows = fillHeight ? std::clamp(static_cast<int>(std::lround(size.y / wanted.y)), 1, kMaxCells / columns) : 1;
  // A box 7.4 wide with cells 2 wide rounds to 4 columns of 1.85 each.
  const Vec2 each{size.x / columns, fillHeight ? size.y / rows : std::min(wanted.y, size.y)};
  const Vec2 corner = box->offset() - size * 0.5f;  // bottom left, in the zone's own space
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Row 0 is the bottom, so a single row counts as the top one and uses the main cell.
      const bool top = r == rows - 1;
      GameObject* copy = Engine::instance().instantiate(!top && lowerCell ? *lowerCell : *source, gameObject());
      copy->transform().setLocalPosition({corner.x + each.x * (c + 0.5f), corner.y + each.y * (r + 0.5f), 0});
      if (auto* sprite = copy->getComponent<SpriteRenderer>()) {
        sprite->size = each;
        sprite->pivot = {0.5f, 0.5f};
      }
      if (!copy->activeSelf()) copy->setActive(true);
    }
  }
}

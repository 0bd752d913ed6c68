#include "enemies/CheckTargetHelper.h"

#include <algorithm>
#include <cmath>

#include "host/components/Physics2D.h"

using namespace host;

namespace {
// Units the fan's box is grown by on every side, so a body just touching a line's end is inside it.
constexpr float kGateMargin = 0.05f;
}  // namespace

Transform& CheckTargetHelper::origin() const {
  GameObject* p = checkPoint.get();
  return p ? p->transform() : transform();
}

GameObject* CheckTargetHelper::Fan(int direction, float distance, bool firstOnly) {
  lastDirection_ = direction;
  if (numberLineCheck < 0) return nullptr;
  const Transform& o = origin();
  const Vec2 start = o.position();
  const Vec2 up = o.up();
  const Vec2 ahead = start + Vec2{static_cast<float>(direction) * distance, 0};
  // With no spacing to divide the segment by, the fan is one line to its middle.
  const int lines = numberLineCheck;
  const Vec2 top = lines == 0 ? ahead : ahead + up * (width * 0.5f);
  const float step = lines == 0 ? 0 : width / static_cast<float>(lines);
  // Every line lies in the triangle of the start and the segment's two ends. One look at that
  // triangle's box first: with nothing of the target layers in it, no line can hit, and the
  // lines (most enemies most of the time, the hero being elsewhere) are not cast at all.
  const Vec2 bottom = top - up * (step * static_cast<float>(lines));
  const Vec2 lo{std::min({start.x, top.x, bottom.x}) - kGateMargin, std::min({start.y, top.y, bottom.y}) - kGateMargin};
  const Vec2 hi{std::max({start.x, top.x, bottom.x}) + kGateMargin, std::max({start.y, top.y, bottom.y}) + kGateMargin};
  if (!Physics2D::OverlapBox((lo + hi) * 0.5f, hi - lo, 0, targetLayer)) return nullptr;
  GameObject* found = nullptr;
  for (int i = 0; i <= lines; ++i) {
    const Vec2 end = top - up * (step * static_cast<float>(i));
    if ((end - start).sqrLength() < 1e-12f) continue;  // a zero-length cast finds nothing
    RaycastHit2D hit = Physics2D::Linecast(start, end, targetLayer);
    if (!hit) continue;
    found = hit.gameObject();  // a lower line overrides a higher one
    if (firstOnly) return found;
  }
  return found;
}

GameObject* CheckTargetHelper::CheckTarget(int direction) {
  switch (checkTargetType) {
    case CheckTargetType::LookAHead: return Fan(direction, detectDistance, false);
    case CheckTargetType::Circle: {
      lastDirection_ = direction;
      const Vec2 at = Vec2(origin().position()) + Vec2{std::fabs(circleOffset.x) * direction, circleOffset.y};
      RaycastHit2D hit = Physics2D::CircleCast(at, radius, {1, 0}, 0, targetLayer);
      return hit ? hit.gameObject() : nullptr;
    }
    case CheckTargetType::Box: {
      lastDirection_ = direction;
      const Vec2 at = Vec2(origin().position()) + Vec2{std::fabs(boxOffset.x) * direction, boxOffset.y};
      RaycastHit2D hit = Physics2D::BoxCast(at, size, 0, {1, 0}, 0, targetLayer);
      return hit ? hit.gameObject() : nullptr;
    }
  }
  return nullptr;
}

bool CheckTargetHelper::CheckTargetManual(int direction, float customDistance) {
  return Fan(direction, customDistance, true) != nullptr;
}

#include "common/RaycastController.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/TypeInfo.h"

using namespace host;

void RaycastController::Awake() {
  if (!boxcollider) boxcollider = getComponent<BoxCollider2D>();
  if (!boxcollider)
    Log::error(type().name + " on '" + gameObject()->path() +
               "': no BoxCollider2D on the object; it will not move or probe anything");
}

void RaycastController::Start() { CalculateRaySpacing(); }

Rect RaycastController::bounds() const {
  const BoxCollider2D* box = boxcollider.get();
  if (!box) return {};
  const Transform& t = box->transform();
  const Vec3 scale = t.lossyScale();
  const Vec2 centre = t.transformPoint(Vec3(box->offset()));
  const float w = std::fabs(box->size().x * scale.x);
  const float h = std::fabs(box->size().y * scale.y);
  return Rect{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

Rect RaycastController::shrink(Rect r) {
  // A box thinner than two skins shrinks to a line through its centre.
  const float dx = std::min(skinWidth, r.w * 0.5f);
  const float dy = std::min(skinWidth, r.h * 0.5f);
  return Rect{r.x + dx, r.y + dy, r.w - 2 * dx, r.h - 2 * dy};
}

void RaycastController::CalculateRaySpacing() {
  const Rect b = shrunkBounds();
  horizontalRayCount = std::max(horizontalRayCount, 2);
  verticalRayCount = std::max(verticalRayCount, 2);
  horizontalRaySpacing = b.h / static_cast<float>(horizontalRayCount - 1);
  verticalRaySpacing = b.w / static_cast<float>(verticalRayCount - 1);
  spacingReady_ = true;
}

void RaycastController::UpdateRaycastOrigins() {
  const Rect b = shrunkBounds();
  raycastOrigins.bottomLeft = b.min();
  raycastOrigins.bottomRight = {b.x + b.w, b.y};
  raycastOrigins.topLeft = {b.x, b.y + b.h};
  raycastOrigins.topRight = b.max();
}

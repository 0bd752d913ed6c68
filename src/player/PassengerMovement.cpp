#include "player/PassengerMovement.h"

#include <algorithm>
#include <cmath>

#include "host/components/Physics2D.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;

namespace {
constexpr float kCarrierSkin = RaycastController::skinWidth;
// Room kept for a carrier's usual passengers, so that meeting them allocates nothing.
constexpr size_t kUsualPassengers = 8;
// A push that falls shorter than this (world units) has been stopped by terrain.
constexpr float kStoppedShort = 1e-4f;

long& playerRiddenFrame() {
  static long frame = -1;
  return frame;
}

float carrierSign(float x) { return x >= 0 ? 1.0f : -1.0f; }
}  // namespace

PassengerCarrier::PassengerCarrier() {
  passengerMovement_.reserve(kUsualPassengers);
  passengerDictionary_.reserve(kUsualPassengers);
  taken_.reserve(kUsualPassengers);
}

PassengerCarrier::PassengerCarrier(const PassengerCarrier&) : PassengerCarrier() {}

PassengerCarrier& PassengerCarrier::operator=(const PassengerCarrier&) {
  passengerMovement_.clear();
  passengerDictionary_.clear();
  taken_.clear();
  return *this;
}

bool PassengerCarrier::playerRiddenThisFrame() { return playerRiddenFrame() == Time::frameCount(); }

bool PassengerCarrier::taken(const GameObject* o) const {
  return std::find(taken_.begin(), taken_.end(), o) != taken_.end();
}

void PassengerCarrier::add(const RaycastHit2D& hit, Vec3 velocity, bool standing, bool before, int axis) {
  GameObject* o = hit.gameObject();
  taken_.push_back(o);
  passengerMovement_.emplace_back(o, velocity, standing, before, axis);
}

bool PassengerCarrier::CalculatePassengerMovement(const RaycastController& rays, uint32_t passengerMask, Vec3 v) {
  passengerMovement_.clear();
  taken_.clear();
  // Passengers that are gone leave the dictionary, so it never fills up with them.
  std::erase_if(passengerDictionary_, [](const Known& k) { return !k.object.get(); });
  const auto& origins = rays.raycastOrigins;
  const float dirX = carrierSign(v.x);
  const float dirY = carrierSign(v.y);
  // A ray counts when it meets, at some distance, a passenger not met yet this frame.
  auto cast = [&](Vec2 origin, Vec2 direction, float length, RaycastHit2D& hit) {
    hit = Physics2D::Raycast(origin, direction, length, passengerMask);
    GameObject* o = hit.gameObject();
    return o && hit.distance != 0 && !taken(o);
  };
  RaycastHit2D hit;

  // Moving up or down: what stands on it (carried up and sideways) or lies under it (pushed down).
  if (v.y != 0) {
    const float rayLength = std::fabs(v.y) + kCarrierSkin;
    const Vec2 corner = dirY == -1 ? origins.bottomLeft : origins.topLeft;
    for (int i = 0; i < rays.verticalRayCount; ++i) {
      const Vec2 origin = corner + Vec2{rays.verticalRaySpacing * static_cast<float>(i), 0};
      if (!cast(origin, {0, dirY}, rayLength, hit)) continue;
      const float pushX = dirY == 1 ? v.x : 0;
      const float pushY = v.y - (hit.distance - kCarrierSkin) * dirY;
      add(hit, {pushX, pushY, 0}, dirY == 1, true, 1);
    }
  }

  // Moving sideways: what stands in the way is pushed; a little downward keeps a pushed walker on
  // its ground.
  if (v.x != 0) {
    const float rayLength = std::fabs(v.x) + kCarrierSkin;
    const Vec2 corner = dirX == -1 ? origins.bottomLeft : origins.bottomRight;
    for (int i = 0; i < rays.horizontalRayCount; ++i) {
      const Vec2 origin = corner + Vec2{0, rays.horizontalRaySpacing * static_cast<float>(i)};
      if (!cast(origin, {dirX, 0}, rayLength, hit)) continue;
      const float pushX = v.x - (hit.distance - kCarrierSkin) * dirX;
      add(hit, {pushX, -kCarrierSkin, 0}, false, true, 0);
    }
  }

  // Moving down or only sideways: the riders on top follow after the carrier's own move.
  if (dirY == -1 || (v.y == 0 && v.x != 0)) {
    const float rayLength = kCarrierSkin * 2;
    for (int i = 0; i < rays.verticalRayCount; ++i) {
      const Vec2 origin = origins.topLeft + Vec2{rays.verticalRaySpacing * static_cast<float>(i), 0};
      if (!cast(origin, {0, 1}, rayLength, hit)) continue;
      add(hit, {v.x, v.y, 0}, true, false, -1);
    }
  }
  return !passengerMovement_.empty();
}

Controller2D* PassengerCarrier::controllerOf(GameObject* o) {
  for (const Known& k : passengerDictionary_)
    if (k.object.get() == o) return k.controller.get();
  Controller2D* c = o->getComponent<Controller2D>();
  passengerDictionary_.push_back({o, c});
  return c;
}

bool PassengerCarrier::MovePassengers(bool beforeMovePlatform) {
  bool clear = true;
  for (const PassengerMovement& p : passengerMovement_) {
    GameObject* o = p.transform.get();
    if (!o) continue;  // removed by an earlier move this frame
    Controller2D* c = controllerOf(o);
    if (p.moveBeforePlatform != beforeMovePlatform || !c) continue;
    const Vec3 before = o->transform().position();
    c->Move(p.velocity, p.standingOnPlatform);
    if (p.standingOnPlatform && o->getComponent<Player>()) playerRiddenFrame() = Time::frameCount();
    if (p.pushAxis < 0) continue;
    const Vec3 moved = o->transform().position() - before;
    const float wanted = p.pushAxis == 0 ? p.velocity.x : p.velocity.y;
    const float got = p.pushAxis == 0 ? moved.x : moved.y;
    if ((wanted - got) * carrierSign(wanted) > kStoppedShort) clear = false;
  }
  return clear;
}

#pragma once
// Small look-ups the boss's fight code shares: the level's player and game state, and placing
// effects.
#include <cmath>
#include <cstdint>

#include "common/SpawnSystemHelper.h"
#include "flow/GameManager.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "player/Player.h"

namespace bossfight {

inline ::Player* hero() {
  GameManager* gm = GameManager::Instance.get();
  return gm ? gm->Player.get() : nullptr;
}

inline bool gamePlaying() {
  GameManager* gm = GameManager::Instance.get();
  return gm && gm->State == GameState::Playing;
}

inline uint32_t playerMask() {
  GameManager* gm = GameManager::Instance.get();
  return gm ? static_cast<uint32_t>(gm->playerLayer) : 0u;
}

inline host::Vec3 heroCenter(::Player* p) {
  if (!p) return {};
  host::GameObject* c = p->centerPoint.get();
  return c ? c->transform().position() : p->transform().position();
}

// A copy of an effect template at `at`, unturned, from the pool when it is pooled.
inline void placeFx(host::GameObject* templ, host::Vec3 at) {
  if (!templ) return;
  if (host::GameObject* fx = SpawnSystemHelper::GetNextObject(templ, false)) {
    fx->transform().setPosition({at.x, at.y, 0});
    fx->transform().setRotation(host::Quat{});
    fx->setActive(true);
  }
}

inline float planar(host::Vec3 a, host::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// `from` moved straight toward `to` by at most `step` (z 0).
inline host::Vec3 stepToward(host::Vec3 from, host::Vec3 to, float step) {
  const float d = planar(from, to);
  if (d <= step || d <= 0) return {to.x, to.y, 0};
  return {from.x + (to.x - from.x) * (step / d), from.y + (to.y - from.y) * (step / d), 0};
}

}  // namespace bossfight

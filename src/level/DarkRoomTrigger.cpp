/*
 * Fades a cover by one shared value, `alpha`: Awake picks the starting alpha from the type, the
 * trigger callbacks choose a target, and a coroutine moves `alpha` there frame by frame while
 * Apply copies it to both renderers.
 */
#include "level/DarkRoomTrigger.h"

#include <algorithm>

#include "host/components/Physics2D.h"
#include "host/core/Project.h"
#include "host/core/Time.h"

using namespace host;

namespace {
constexpr float kCoverFadeSeconds = 0.5f;
constexpr int kCoverOrder = -10;

// The player's own body: its normal layer, or the one it has during a dash through objects.
bool IsPlayerBody(Collider2D* other) {
  if (!other || !other->gameObject()) return false;
  static const int player = LayerMask::NameToLayer("Player"), ignoreAll = LayerMask::NameToLayer("IgnoreAll");
  const int layer = other->gameObject()->layer();
  return layer == player || layer == ignoreAll;
}
}  // namespace

void DarkRoomTrigger::Awake() {
  if (!picture) picture = gameObject()->getComponentInChildren<SpriteRenderer>();
  if (!tilemap) tilemap = gameObject()->getComponentInChildren<TilemapRenderer>();
  alpha = type == Type::ToTransparent ? 1.0f : 0.0f;
  if (SpriteRenderer* p = picture.get()) {
    if (overPlayer) p->sortingLayer = "Top";
    p->sortingOrder = kCoverOrder;
  }
  Apply();
}

void DarkRoomTrigger::OnTriggerEnter2D(Collider2D* other) {
  if (IsPlayerBody(other)) FadeTo(type == Type::ToTransparent ? 0.0f : 1.0f);
}

void DarkRoomTrigger::OnTriggerExit2D(Collider2D* other) {
  if (IsPlayerBody(other)) FadeTo(type == Type::ToTransparent ? 1.0f : 0.0f);
}

void DarkRoomTrigger::FadeTo(float target) {
  // Stopped first, or leaving during the entry fade would have two coroutines pulling `alpha` in
  // opposite directions.
  if (fade_) stopCoroutine(fade_);
  fade_ = startCoroutine(FadeCo(target));
}

Coroutine DarkRoomTrigger::FadeCo(float target) {
  // A fade from wherever the last one stopped, at the speed of a full fade.
  const float rate = 1.0f / kCoverFadeSeconds;
  // The exact comparison ends because the min and max below land on the target itself. The rate is
  // 2 per second, so from 0.4 to 1 takes about 0.3 s.
  while (alpha != target) {
    co_await NextFrame{};
    const float step = rate * Time::deltaTime();
    alpha = alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step);
    Apply();
  }
  // Clears the handle so that the next FadeTo does not stop a finished coroutine.
  fade_ = {};
}

void DarkRoomTrigger::Apply() {
  // Only alpha varies; any tint set on the renderers is replaced by white.
  if (SpriteRenderer* p = picture.get()) p->color = Color{1, 1, 1, alpha};
  if (TilemapRenderer* t = tilemap.get()) t->color = Color{1, 1, 1, alpha};
}

/*
 * Shows a bar over a target when its value changes, then fades it out. UpdateValue restores the
 * colours, scales the bar and schedules HideBar, which starts FadeCo, while LateUpdate keeps a
 * visible bar on its target. Awake must run first, because it saves the colours that the later
 * steps work from. A value of zero or less destroys the bar's object instead of scheduling a fade.
 */
#include "enemies/HealthBarEnemyNew.h"

#include <algorithm>

#include "host/core/Engine.h"
#include "host/core/Time.h"

using namespace host;

void HealthBarEnemyNew::Awake() {
  if (GameObject* bar = healthBar.get()) {
    Vec3 s = bar->transform().localScale();
    s.x = 1;
    bar->transform().setLocalScale(s);
  }
  // Both colours are saved before SetAlpha(0) below; saved after it, they would hold a zero alpha
  // and the bar could not be shown again.
  if (SpriteRenderer* r = backgroundImage.get()) backgroundColor_ = r->color;
  if (SpriteRenderer* r = barImage.get()) barColor_ = r->color;
  SetAlpha(0);  // hidden until the first hit
  spares_.keep(FadeCo());
}

void HealthBarEnemyNew::Init(GameObject* target, Vec2 offset) {
  target_ = target;
  offset_ = offset;
  if (target) transform().setPosition(target->transform().position() + Vec3(offset));
}

void HealthBarEnemyNew::LateUpdate() {
  spares_.drop();  // kept from the start to fill the pool (see SpareSequences)
  // A hidden bar stays where it is (moving a hundred invisible bars costs every frame); it is
  // put in place again when it shows.
  if (alpha() <= 0) return;
  if (GameObject* t = target_.get()) transform().setPosition(t->transform().position() + Vec3(offset_));
}

void HealthBarEnemyNew::UpdateValue(float value) {
  // Cancels a running fade and a pending HideBar, so showTime counts from the latest update.
  if (fade_) stopCoroutine(fade_);
  fade_ = {};
  cancelInvoke();
  if (SpriteRenderer* r = backgroundImage.get()) r->color = backgroundColor_;
  if (SpriteRenderer* r = barImage.get()) r->color = barColor_;
  // Only the lower end is clamped. The value becomes the x scale, so 0.25 draws a quarter of the
  // width.
  value_ = std::max(0.0f, value);
  if (GameObject* t = target_.get()) transform().setPosition(t->transform().position() + Vec3(offset_));
  if (GameObject* bar = healthBar.get()) {
    Vec3 s = bar->transform().localScale();
    s.x = value_;
    bar->transform().setLocalScale(s);
  }
  if (value_ <= 0)
    Engine::instance().destroy(gameObject());
  else
    invoke("HideBar", showTime);
}

void HealthBarEnemyNew::HideBar() {
  if (fade_) stopCoroutine(fade_);
  fade_ = startCoroutine(FadeCo());
}

Coroutine HealthBarEnemyNew::FadeCo() {
  const float start = alpha();
  float t = 0;
  // With hideSpeed 1, the factor after 0.25 s is 0.75. A hideSpeed of zero skips the loop, and
  // with it the division, and hides the bar at once.
  while (t < hideSpeed) {
    SetAlpha(start * (1 - t / hideSpeed));
    co_await NextFrame{};
    t += Time::deltaTime();
  }
  SetAlpha(0);
  fade_ = {};
}

float HealthBarEnemyNew::alpha() const {
  if (SpriteRenderer* r = barImage.get()) return r->color.a;
  if (SpriteRenderer* r = backgroundImage.get()) return r->color.a;
  return 0;
}

void HealthBarEnemyNew::SetAlpha(float a) {
  if (SpriteRenderer* r = backgroundImage.get()) r->color = {backgroundColor_.r, backgroundColor_.g, backgroundColor_.b, backgroundColor_.a * a};
  if (SpriteRenderer* r = barImage.get()) r->color = {barColor_.r, barColor_.g, barColor_.b, barColor_.a * a};
}

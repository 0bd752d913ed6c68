#include "camera/BlackScreenSprite.h"

#include "camera/CameraFollow.h"

#include "host/components/Rendering.h"
#include "host/core/Time.h"

using namespace host;

void BlackScreenSprite::Awake() {
  instance = this;
  CameraFollow::InstallDriver();  // the hero's teleport reaches the cover through the driver
}

void BlackScreenSprite::OnDestroy() {
  // If another instance has taken the slot, its cover must stay untouched.
  if (instance.get() == this) {
    instance.reset();
    now_ = Color::clear();
    apply();
  }
}

void BlackScreenSprite::Start() {
  now_ = {oriColor.r, oriColor.g, oriColor.b, 0};
  apply();
}

void BlackScreenSprite::Show(float timer) { fadeTo({0, 0, 0, 0}, {oriColor.r, oriColor.g, oriColor.b, 1}, timer); }

void BlackScreenSprite::Show(float timer, Color _color) {
  fadeTo({_color.r, _color.g, _color.b, 0}, {oriColor.r, oriColor.g, oriColor.b, 1}, timer);
}

// Starting from now_ keeps a Hide during an unfinished Show from jumping.
void BlackScreenSprite::Hide(float timer) { fadeTo(now_, {oriColor.r, oriColor.g, oriColor.b, 0}, timer); }

void BlackScreenSprite::fadeTo(Color from, Color to, float timer) {
  from_ = from;
  to_ = to;
  timer_ = timer;
  elapsed_ = 0;
  // An instant fade stays out of Update's blend, which divides by timer_.
  fading_ = timer > 0;
  now_ = fading_ ? from : to;
  apply();
}

void BlackScreenSprite::Update() {
  if (!fading_) return;
  elapsed_ += Time::deltaTime();
  const float t = clamp01(elapsed_ / timer_);
  now_ = Color::lerp(from_, to_, t);
  if (t >= 1) fading_ = false;
  apply();
}

void BlackScreenSprite::apply() {
  if (RenderModule* render = RenderModule::current()) render->effects().blackCover = now_;
}

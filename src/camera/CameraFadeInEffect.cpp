/*
 * Runs a single fade at a time through the shared running_ reference: Start claims it, Update
 * blends the colour towards transparent, and finish or OnDisable releases it and clears the
 * screen.
 */
#include "camera/CameraFadeInEffect.h"

#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"

using namespace host;

namespace {
void showFade(Color c) {
  if (RenderModule* render = RenderModule::current()) render->effects().fade = c;
}
}  // namespace

void CameraFadeInEffect::Start() {
  // One fade on screen at a time: the newest takes over.
  if (CameraFadeInEffect* old = running_.get(); old && old != this) old->finish();
  // Must follow the old fade's finish, which clears both the shared reference and the screen
  // colour.
  running_ = this;
  currentTime = 0;
  colorLerp = color;
  // Written as a negation so a NaN time also ends here, before Update divides by it.
  if (!(time > 0)) return finish();
  showFade(colorLerp);
}

void CameraFadeInEffect::Update() {
  if (running_.get() != this) return;
  currentTime += Time::deltaTime();
  const Color clear{color.r, color.g, color.b, 0};
  colorLerp = Color::lerp(color, clear, clamp01(currentTime / time));
  showFade(colorLerp);
  if (currentTime > time) finish();
}

void CameraFadeInEffect::OnDisable() {
  if (running_.get() == this) {
    running_.reset();
    showFade(Color::clear());
  }
}

void CameraFadeInEffect::finish() {
  if (running_.get() == this) {
    running_.reset();
    showFade(Color::clear());
  }
  setEnabled(false);
  Engine::instance().destroy(gameObject());
}

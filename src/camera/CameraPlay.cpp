/*
 * Attaches earthquake shakes to the main camera as components and feeds their distortions to the
 * renderer. Enabled shakes register in one shared list; each advances its own timer in Update, and
 * the first pushShakes call of a frame rebuilds the renderer's shakes from that list. A shake past
 * its time disables itself, which takes it out of the list, and is then destroyed. The two
 * PosScreen functions stand apart and only read the camera.
 */
#include "camera/CameraPlay.h"

#include <algorithm>
#include <vector>

#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"

using namespace host;

namespace {
// The running shakes, so the renderer's list can be rebuilt without a scene scan.
std::vector<Ref<CameraPlay_Shake>>& running() {
  static std::vector<Ref<CameraPlay_Shake>> list = [] {
    std::vector<Ref<CameraPlay_Shake>> v;
    v.reserve(ScreenEffects::kMaxShakes * 2);
    return v;
  }();
  return list;
}
long g_pushedFrame = -1;
}  // namespace

void CameraPlay::EarthQuakeShake(float duration, float Speed, float Size) {
  Camera* cam = Camera::main();
  if (!cam) return;  // no camera, nothing to shake
  // OnEnable resets only Timer and Value, so these three settings survive whether it runs before
  // or after they are assigned.
  auto* shake = cam->gameObject()->addComponent<CameraPlay_Shake>();
  shake->Duration = duration;
  shake->Speed = Speed;
  shake->Size = Size;
}

void CameraPlay::pushShakes() {
  if (g_pushedFrame == Time::frameCount()) return;
  // Marked before the renderer is looked up, so the other shakes' calls in this frame return at
  // once, even without a renderer.
  g_pushedFrame = Time::frameCount();
  RenderModule* render = RenderModule::current();
  if (!render) return;
  ScreenEffects& fx = render->effects();
  fx.clearShakes();
  auto& list = running();
  for (const auto& ref : list)
    if (CameraPlay_Shake* s = ref.get(); s && s->isActiveAndEnabled())
      fx.addShake(ShakeDistortion{s->TimeX, s->Speed, s->strength()});
}

void CameraPlay_Shake::OnEnable() {
  Timer = 0;
  Value = 0;
  running().push_back(this);
}

void CameraPlay_Shake::OnDisable() {
  auto& list = running();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [this](const Ref<CameraPlay_Shake>& r) { return !r || r.get() == this; }),
             list.end());
  // The last shake gone: nobody rebuilds the renderer's list any more, so clear it now.
  if (list.empty())
    if (RenderModule* render = RenderModule::current()) render->effects().clearShakes();
}

void CameraPlay_Shake::Update() {
  // The floor keeps a Duration of 0 or less from dividing by zero or running backwards; such a
  // shake ends after about 0.1 ms.
  Timer += Time::deltaTime() / std::max(Duration, 1e-4f);
  TimeX += Time::deltaTime();
  if (TimeX > 100) TimeX = 0;
  if (Timer > 1) {
    setEnabled(false);  // leaves the renderer's list at once; the component goes at frame end
    Engine::instance().destroy(this);
  }
}

void CameraPlay_Shake::LateUpdate() { CameraPlay::pushShakes(); }

float CameraPlay_Shake::strength() const {
  constexpr float kFadingShare = 0.25f;  // of the duration
  // With Size 2 and Timer 0.9, 0.1 / 0.25 gives 0.4, so the strength is 0.8. Up to Timer 0.75 the
  // clamp holds it at Size.
  return Size * std::clamp((1 - Timer) / kFadingShare, 0.0f, 1.0f);
}

float CameraPlay::PosScreenX(Vec3 position) {
  const Camera* cam = Camera::main();
  if (!cam) return 0.5f;
  const Vec2 view = cam->viewSize();
  // The camera's position is the middle of the view: at x 10 with a width of 8, left is 6 and a
  // position at 8 gives 0.25. Positions off screen fall outside 0 to 1.
  const float left = cam->transform().position().x - view.x / 2;
  return view.x > 0 ? (position.x - left) / view.x : 0.5f;
}

float CameraPlay::PosScreenY(Vec3 position) {
  const Camera* cam = Camera::main();
  if (!cam) return 0.5f;
  const Vec2 view = cam->viewSize();
  const float bottom = cam->transform().position().y - view.y / 2;
  return view.y > 0 ? (position.y - bottom) / view.y : 0.5f;
}

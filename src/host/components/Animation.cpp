#include "host/components/Animation.h"

#include <map>

#include "host/anim/AnimatorController.h"
#include "host/components/Rendering.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/data/Resources.h"

namespace host {
namespace {
// Controllers are immutable and shared by every animator that plays them.
std::shared_ptr<const AnimatorController> loadController(const std::string& path) {
  static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string file = Resources::findFile(path);
  std::shared_ptr<const AnimatorController> c;
  if (file.empty())
    Log::error("animation controller '" + path + "' not found");
  else
    c = AnimatorController::loadFile(file);
  // A failed lookup is cached as null too, so a missing controller is searched for and logged
  // once.
  cache[path] = c;
  return c;
}
}  // namespace

// Only the settings are copied. The copy builds its own Animator on first use, so it shares no
// playing state and its events reach its own object.
AnimatorComponent::AnimatorComponent(const AnimatorComponent& o)
    : Component(o), controller(o.controller), speed(o.speed) {}

Animator& AnimatorComponent::runtime() {
  // The controller path is read only here; changing it later has no effect on an existing
  // Animator.
  if (!animator_) {
    animator_ = std::make_unique<Animator>(controller.empty() ? nullptr : loadController(controller));
    animator_->setEventSink(this);
    animator_->setSpeed(speed);
  }
  return *animator_;
}

void AnimatorComponent::setSpeed(float s) {
  speed = s;
  runtime().setSpeed(s);
}

void AnimatorComponent::Awake() {
  runtime();
  sprite_ = getComponent<SpriteRenderer>();
  applyPose();
}

void AnimatorComponent::Update() {
  Animator& a = runtime();
  a.setEnabled(enabled());
  a.update(Time::deltaTime());
  applyPose();
}

void AnimatorComponent::applyPose() {
  Animator& a = runtime();
  // A sprite far off the view keeps its picture until it comes near (see SpriteRenderer::offView).
  if (SpriteRenderer* s = sprite_.get(); s && !s->offView()) {
    std::string_view picture = a.currentPicture();
    if (!picture.empty() && picture != s->sprite) s->setSprite(picture);
  }
  const AnimatorController* c = a.controller();
  if (!c || c->partNames().empty()) return;
  const auto& pose = a.pose();
  const auto& parts = c->partNames();
  for (size_t i = 0; i < pose.size() && i < parts.size(); ++i) {
    const PartPose& p = pose[i];
    if (!p.mask) continue;
    GameObject* part = gameObject()->findChild(parts[i]);
    if (!part) continue;
    Transform& t = part->transform();
    if (p.mask & PartPose::kPosition) {
      Vec3 lp = t.localPosition();
      t.setLocalPosition({p.position.x, p.position.y, lp.z});
    }
    if (p.mask & PartPose::kRotation) t.setLocalEulerAngles({0, 0, p.rotation});
    if (p.mask & PartPose::kScale) t.setLocalScale({p.scale.x, p.scale.y, 1});
  }
}

void AnimatorComponent::onAnimationEvent(std::string_view op, const AnimEventArg& arg) {
  OpArg a;
  switch (arg.kind) {
    case AnimArgKind::None: break;
    case AnimArgKind::Float: a = OpArg::of(arg.floatValue); break;
    case AnimArgKind::Int: a = OpArg::of(arg.intValue); break;
    case AnimArgKind::String: a = OpArg::of(std::string_view(arg.stringValue)); break;
  }
  gameObject()->sendMessage(op, a);
}

}  // namespace host

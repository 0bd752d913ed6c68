/*
 * Shakes a target by jittering it around a resting pose. DoShake records that pose and the
 * starting strength, Update applies a weakening offset and tilt, and StopShake restores the pose
 * when the shake runs out or the component is disabled.
 */
#include "enemies/ShakingHelper.h"

#include "flow/SoundManager.h"
#include "host/core/Random.h"

using namespace host;

Transform& ShakingHelper::target() const {
  GameObject* t = Target.get();
  return t ? t->transform() : transform();
}

void ShakingHelper::Start() {
  if (playOnStart) DoShake(false);
}

void ShakingHelper::DoShake(bool loop) {
  // A second call during a shake is ignored, its loop flag included; otherwise a displaced pose
  // would be recorded as the resting one.
  if (shaking_) return;
  loop_ = loop;
  SoundManager::PlaySfx(sound);
  restPosition_ = target().position();
  restRotation_ = target().localEulerAngles();
  intensity_ = shakeIntensity;
  decay_ = shakeDecay;
  shaking_ = true;
}

void ShakingHelper::Update() {
  if (!shaking_) return;
  Transform& t = target();
  if (intensity_ > 0) {
    // A random point inside the unit sphere: rejection keeps it uniform.
    Vec3 p;
    do {
      p = {Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f)};
    } while (p.x * p.x + p.y * p.y + p.z * p.z > 1);
    t.setPosition(restPosition_ + p * intensity_);
    const float tilt = intensity_ * wide;
    t.setLocalEulerAngles({restRotation_.x + Random::range(-tilt, tilt), restRotation_.y + Random::range(-tilt, tilt),
                           restRotation_.z + Random::range(-tilt, tilt)});
    // The loss is per frame, not per second: 0.2 falling by 0.02 lasts about 10 frames.
    intensity_ -= decay_;
    return;
  }
  if (loop_) {
    intensity_ = shakeIntensity;
    decay_ = shakeDecay;
  } else {
    StopShake();
  }
}

void ShakingHelper::StopShake() {
  if (!shaking_) return;
  shaking_ = false;
  loop_ = false;
  intensity_ = 0;
  Transform& t = target();
  t.setPosition(restPosition_);
  t.setLocalEulerAngles(restRotation_);
}

void ShakingHelper::OnDisable() { StopShake(); }

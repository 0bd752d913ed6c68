#pragma once
// A ballistic launcher: it searches, by trial flights, the force (at a fixed angle) or the angle
// (at a fixed force) whose arc passes closest to its target, turns its barrel and fires an
// arrow with that velocity. The search is bounded in flight time and in trials, and a target
// that no arc comes near gets no shot.
#include <vector>

#include "host/components/Animation.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class SmartProjectileAttack : public host::Component {
 public:
  enum class ShootingType { FixedAngle = 0, FixedForce = 1 };
  enum class ShootingTarget { FixedTarget = 0, DetectedTarget = 1 };

  ShootingType shootingType = ShootingType::FixedAngle;
  ShootingTarget shootingTarget = ShootingTarget::FixedTarget;
  host::Ref<host::GameObject> arrow;  // an arrow projectile template
  host::Ref<host::GameObject> startFX;
  float shootRate = 1;     // s
  float gravityScale = 1;  // of the arrow's body
  host::Ref<host::GameObject> fixedTarget;
  float stepCheck = 0.1f;  // trial samples every stepCheck physics steps
  bool onlyShootTargetInFront = true;
  host::Ref<host::GameObject> headPos;
  host::Ref<host::GameObject> cannonBody;
  float fixedAngle = 45;  // degrees
  float stepForceCheck = 0.5f;
  float force = 20;
  float stepAngleCheck = 1;  // degrees
  float soundShootVolume = 0.5f;
  std::vector<host::AudioClip> soundShoot;
  host::Ref<host::GameObject> firePoint;  // the launcher when empty

  template <class V>
  void fields(V& v) {
    v("shootingType", shootingType);
    v("shootingTarget", shootingTarget);
    v("arrow", arrow);
    v("startFX", startFX);
    v("shootRate", shootRate, host::FieldRange{0, 3600});
    v("gravityScale", gravityScale, host::FieldRange{0, 100});
    v("fixedTarget", fixedTarget);
    v("stepCheck", stepCheck, host::FieldRange{0, 100});
    v("onlyShootTargetInFront", onlyShootTargetInFront);
    v("headPos", headPos);
    v("cannonBody", cannonBody);
    v("fixedAngle", fixedAngle, host::FieldRange{-360, 360});
    v("stepForceCheck", stepForceCheck, host::FieldRange{0, 1000});
    v("force", force, host::FieldRange{0, 100000});
    v("stepAngleCheck", stepAngleCheck, host::FieldRange{0, 90});
    v("soundShootVolume", soundShootVolume, host::FieldRange{0, 1});
    v("soundShoot", soundShoot);
    v("firePoint", firePoint);
  }

  // ---- The search, on its own so that it can be tested and measured
  struct Aim {
    ShootingType type = ShootingType::FixedAngle;
    host::Vec2 start, target;
    float angle = 45;  // degrees: the fixed angle, or the first angle tried
    float force = 20;  // the fixed force (a fixed angle starts from 1)
    float stepForce = 0.5f;
    float stepAngle = 1;
    float gravityY = -9.81f;  // world gravity times the arrow's gravity scale
    float sampleStep = 0.002f;  // s between trial samples
  };
  struct Solution {
    bool found = false;
    float angle = 0;  // degrees
    float force = 0;
    int trials = 0;
    float miss = 0;  // closest approach of the arc chosen, units
  };
  static constexpr float kMaxFlightTime = 4;     // s of flight a trial follows at most
  static constexpr int kMaxSamplesPerTrial = 64;  // chords between samples keep the arc exact to a few mm
  static constexpr int kMaxTrials = 40;
  static constexpr float kHitTolerance = 0.5f;   // units: a closer arc counts as a hit
  static Solution Solve(const Aim& aim);

  bool isAvailable() const { return isAvailable_; }
  bool Shoot(host::GameObject* target);

  void Start() override;

 private:
  host::Coroutine AimCo(host::Vec2 target);
  host::Coroutine ReloadCo();
  bool isTargetRight_ = false;
  bool isAvailable_ = true;
  float lastShoot_ = 0;
  bool warned_ = false;
};


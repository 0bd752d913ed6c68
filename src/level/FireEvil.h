#pragma once
// A flying fire spirit: it flies straight along x (left when `faceLeft`) and is removed `timeLive`
// seconds after it first showed up. A hit puts it back where it started, drops its loot and puts
// it out for good: it stays switched on but unseen, untouchable and still, so a second hit in the
// same frame pays nothing and an activity range cannot light it again.
#include "common/ICanTakeDamage.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class FireEvil : public host::Component, public ICanTakeDamage {
 public:
  float speed = 5;
  host::AudioClip showUpSound, deadSound;
  float timeLive = 5;  // s, from the first time it is switched on in play
  bool faceLeft = false;

  template <class V>
  void fields(V& v) {
    v("speed", speed, host::FieldRange{0, 1000});
    v("showUpSound", showUpSound);
    v("deadSound", deadSound);
    v("timeLive", timeLive, host::FieldRange{0, 3600});
    v("faceLeft", faceLeft);
  }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) override;

  int direction() const { return direction_; }
  bool isDead() const { return dead_; }

 private:
  int direction_ = 1;
  host::Vec3 startPos_;
  double removeAt_ = -1;  // set when it first shows up
  bool dead_ = false;
};

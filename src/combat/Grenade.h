#pragma once
// An explosive. Thrown by enemies it arms on its first collision and blows up `delayBlowOnGrounded`
// seconds later, its ticking animation speeding up meanwhile; power darts and explosive arrows
// make it blow up at once. The blast hurts everything that can take damage within `radius` on
// `collisionLayer`, places its effects on the ground below and removes the grenade's object.
#include <vector>

#include "common/LayerMaskField.h"
#include "host/components/Animation.h"
#include "host/components/Audio.h"
#include "host/components/Physics2D.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"

class Grenade : public host::Component {
 public:
  float delayBlowOnGrounded = 0.5f;  // s between arming and the blast
  host::AudioClip soundDestroy;
  std::vector<host::Ref<host::GameObject>> DestroyFX;
  LayerMaskField collisionLayer;
  int makeDamage = 100;
  float radius = 3;  // units

  template <class V>
  void fields(V& v) {
    v("delayBlowOnGrounded", delayBlowOnGrounded, host::FieldRange{0, 3600});
    v("soundDestroy", soundDestroy);
    v("DestroyFX", DestroyFX);
    v("collisionLayer", collisionLayer);
    v("makeDamage", makeDamage, host::FieldRange{0, 1000000});
    v("radius", radius, host::FieldRange{0, 1000});
  }

  bool isBlowingUp() const { return isBlowingUp_; }

  void Init(float _delayBlowOnGrounded, int _damage, float _radius, bool blowImmediately);
  // Who threw it: touching the thrower (any of its colliders) arms nothing.
  void SetThrower(host::GameObject* thrower) { thrower_ = thrower; }
  void DoExplosion();

  void Start() override;
  void OnCollisionEnter2D(const host::Collision2D& collision) override;
  void OnDestroy() override;

 private:
  host::Coroutine CountDown();
  bool isBlowingUp_ = false;
  bool exploded_ = false;
  host::Ref<host::AnimatorComponent> anim_;
  host::Ref<host::GameObject> thrower_;
};

#pragma once
// The boss's super-attack flame. Made anywhere, it settles on the ground under the player (a ray
// from 1 above the player's feet, 10 down), waits `timeOn`, erupts for `timeOn` and hurts the
// player once if it is inside and not hiding. Its look is one of three particle sets. With no
// ground under the player it stays dormant. Once spent (and its particles have died) it switches
// itself off, which gives a pooled flame back to the pool.
#include <vector>

#include "common/LayerMaskField.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"

namespace host {
class BoxCollider2D;
class ParticleSystem;
}  // namespace host

enum class EffectType { Effect1 = 0, Effect2 = 1, Effect3 = 2 };

class Boss_SuperAttackFlame : public host::Component {
 public:
  LayerMaskField layerGround;
  float timeOn = 1;  // s of waiting, then s of burning
  int damage = 20;
  host::Ref<host::GameObject> beginParticSys;  // the lead-in smoke
  EffectType effectChoose = EffectType::Effect1;
  std::vector<host::Ref<host::GameObject>> FX1, FX2, FX3;  // objects with a ParticleSystem
  host::AudioClip sound;

  bool hitPlayer = false;

  template <class V>
  void fields(V& v) {
    v("layerGround", layerGround);
    v("timeOn", timeOn, host::FieldRange{0, 60});
    v("damage", damage, host::FieldRange{0, 1000000});
    v("beginParticSys", beginParticSys);
    v("effectChoose", effectChoose, host::FieldRange{0, 2});
    v("FX1", FX1);
    v("FX2", FX2);
    v("FX3", FX3);
    v("sound", sound);
  }
  static void operations(host::OpTable<Boss_SuperAttackFlame>& t);

  void TurnOn();
  void TurnOff();
  // True while the flame is burning (between TurnOn and TurnOff).
  bool burning() const { return phase_ == Phase::Burning; }

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(host::Collider2D* other) override;

 private:
  enum class Phase { Starting, Dormant, Waiting, Burning, Spent };
  void StartUp();
  const std::vector<host::Ref<host::GameObject>>& chosen() const;
  host::BoxCollider2D* area() const;
  Phase phase_ = Phase::Starting;
  float nextAt_ = 0;  // game clock of the next step
};

#pragma once
// A stone the boss throws: it flies straight along its direction, or first homes in on the player
// and, once it has reached it, goes on along the direction it was first given. It does no damage
// itself (its template carries a TouchDamageToPlayer for that); a dart or a blow shoots it down.
//
// Stones come from the spawn pool: the thrower takes a switched-off copy, places it, calls Init,
// switches it on, and removes it after its time to live (RemoveAfter). Each time a copy is
// switched on it starts a new flight: it finds the player, aims at it when no Init came, and
// draws its speed.
#include "common/ICanTakeDamage.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"

class Player;

class ChasingStone : public host::Component, public ICanTakeDamage {
 public:
  float speedMin = 2, speedMax = 3;  // units/s, bounds of the random speed
  host::Vec2 direction;              // unit length once set; (0, 0) until Init or the start-up
  host::Ref<host::GameObject> ExplosionFx;
  host::AudioClip destroySound;

  float speed = 0;  // drawn at each start-up
  bool isUseRadar = false;
  bool isChasingPlayer = true;

  template <class V>
  void fields(V& v) {
    v("speedMin", speedMin, host::FieldRange{0, 1000});
    v("speedMax", speedMax, host::FieldRange{0, 1000});
    v("direction", direction);
    v("ExplosionFx", ExplosionFx);
    v("destroySound", destroySound);
  }

  // Aims at the player's position + (XOffset, YOffset) and chooses homing. Call it after placing
  // the copy and before switching it on.
  void Init(float YOffset, float XOffset, bool _isUseRadar);
  // The thrower's removal: the stone switches itself off `seconds` of game time from now.
  void RemoveAfter(float seconds);
  // Shot down: the break effect and sound, and the stone switches off.
  void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void StartUp();
  host::Ref<::Player> player_;
  bool started_ = false;
  float removeAt_ = -1;  // game clock; < 0: never
};

#pragma once
// The dart: flies straight along its launch direction, or, launched with homing, flies straight
// for a moment, then searches ahead and chases the first target it finds. It ends on contact, at
// the end of its flight time, when its target is gone, or when it is shot down (it can take
// damage itself); ending places its end effect from the spawn pool and, for a power dart, sets off
// its explosive.
#include "combat/Projectile.h"
#include "common/ICanTakeDamage.h"
#include "host/components/Audio.h"

class SimpleProjectile : public Projectile, public ICanTakeDamage {
 public:
  host::Ref<host::GameObject> DestroyEffect;
  // Score for the player when a player's projectile shoots this one down.
  int pointToGivePlayer = 0;
  float timeToLive = 2;  // s
  // Power darts: an explosive (carrying a Grenade) set off where the dart ends.
  host::Ref<host::GameObject> newBulletEffect;
  host::AudioClip soundHitEnemy;
  float soundHitEnemyVolume = 0.5f;
  host::AudioClip soundHitNothing;
  float soundHitNothingVolume = 0.5f;

  float timeLiveCounter = 0;
  bool isDestroy = false;

  template <class V>
  void fields(V& v) {
    Projectile::fields(v);
    v("DestroyEffect", DestroyEffect);
    v("pointToGivePlayer", pointToGivePlayer, host::FieldRange{0, 1000000});
    v("timeToLive", timeToLive, host::FieldRange{0, 3600});
    v("newBulletEffect", newBulletEffect);
    v("soundHitEnemy", soundHitEnemy);
    v("soundHitEnemyVolume", soundHitEnemyVolume, host::FieldRange{0, 1});
    v("soundHitNothing", soundHitNothing);
    v("soundHitNothingVolume", soundHitNothingVolume, host::FieldRange{0, 1});
  }

  // Shot down: the damage value is not used.
  void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) override;

  void PreloadEffects(int copies) const override;
  void OnEnable() override;
  void Update() override;

 protected:
  void OnCollideTakeDamage(const host::RaycastHit2D& hit, ICanTakeDamage& target) override;
  void OnCollideOther(const host::RaycastHit2D& hit) override;

 private:
  void End();
};

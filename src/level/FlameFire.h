#pragma once
// A flame vent. Every `fireRate` seconds it fires a burst (the animation trigger "fire"); the
// flame clip calls Stopped() when the burst ends. A player in its zone while it fires takes
// `damageToPlayer` once per burst.
#include "common/IWatchable.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"

class FlameFire : public host::Component, public IWatchable {
 public:
  float fireRate = 3;  // s
  int damageToPlayer = 50;
  bool isFiring = false;
  host::AudioClip soundFire;  // heard with each burst (the game's own addition)

  template <class V>
  void fields(V& v) {
    v("fireRate", fireRate, host::FieldRange{0.05, 3600});
    v("damageToPlayer", damageToPlayer);
    v("soundFire", soundFire);
  }
  static void operations(host::OpTable<FlameFire>& t) {
    t("Fire", &FlameFire::Fire);
    t("Stopped", &FlameFire::Stopped);
  }

  void Start() override;
  void Update() override;
  void OnTriggerStay2D(host::Collider2D* other) override;
  void Fire();
  void Stopped();

  // 0 waiting, 1 firing (the burst shows, whether or not it has hurt yet).
  double WatchState() const override { return burst_ ? 1 : 0; }

 private:
  double nextFire_ = 0;
  bool burst_ = false;
};

#pragma once
// A stand-in for the boss in test maps and levels without one: every `interval` seconds it
// places a copy of its `shot` template at itself, set up the way the boss sets that kind of shot
// up, from the launcher's own properties of the same names. Stones are removed after
// `timeToLive`. At start it puts the shot, and whatever the shot fires or leaves behind, into the
// level's spawn pool, with copies enough for the busiest moment.
//
// Emitters (tornado, spread) are taken switched off, placed, set up and then switched on, so
// they fire from where they stand.
#include "host/core/Component.h"
#include "host/core/GameObject.h"

class ShotLauncher : public host::Component {
 public:
  host::Ref<host::GameObject> shot;
  float interval = 3;      // s between two launches
  float firstDelay = 0.5f; // s from the start to the first launch
  float timeToLive = 6;    // s, stones
  // ChasingStone.Init
  float YOffset = 0, XOffset = 0;
  bool _isUseRadar = false;
  // TornadoBullet.Init
  bool TA_twoDirection = true;
  int damagePerBullet = 50;
  float bulletSpeed = 5;
  // SpreadBullet, FallingProjectileBullet.Init
  int numberBullet = 10;
  float delay = 1, speed = 10, space = 1.5f;
  // Pool copies of the shot; 0: worked out from the interval and how long a shot lives.
  int poolCopies = 0;

  template <class V>
  void fields(V& v) {
    v("shot", shot);
    v("interval", interval, host::FieldRange{0.05, 3600});
    v("firstDelay", firstDelay, host::FieldRange{0, 3600});
    v("timeToLive", timeToLive, host::FieldRange{0.05, 3600});
    v("YOffset", YOffset);
    v("XOffset", XOffset);
    v("_isUseRadar", _isUseRadar);
    v("TA_twoDirection", TA_twoDirection);
    v("damagePerBullet", damagePerBullet, host::FieldRange{0, 1000000});
    v("bulletSpeed", bulletSpeed, host::FieldRange{0, 1000});
    v("numberBullet", numberBullet, host::FieldRange{-1, 360});
    v("delay", delay, host::FieldRange{0, 60});
    v("speed", speed, host::FieldRange{0, 1000});
    v("space", space, host::FieldRange{0, 100});
    v("poolCopies", poolCopies, host::FieldRange{0, 10000});
  }

  // Places one shot now.
  void Launch();

  void Start() override;
  void Update() override;

 private:
  void Preload();
  float nextAt_ = 0;  // game clock
};

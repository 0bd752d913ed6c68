#pragma once
// A stand-in for the boss in test maps and levels without one: every `interval` seconds it
// places a copy of its `shot` template at itself, set up the way the boss sets that kind of shot
// up, from the launcher's own properties of the same names. Stones are removed after
// `timeToLive`. With a `range` it works only while the player is near. At start it puts the shot, and whatever the shot fires or leaves behind, into the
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
  float firstDelay = 0.5f; // s from the start (or from the player coming in range) to the first launch
  // Launches only while the player is at most `range` units (horizontally) from the launcher's x
  // + `rangeCentre`; a range of 0: always.
  float range = 0;
  float rangeCentre = 0;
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
  // A flame's look (0-2, EffectType); -1 keeps the template's.
  int effectChoose = -1;
  // Pool copies of the shot; 0: worked out from the interval and how long a shot lives.
  int poolCopies = 0;

  template <class V>
  void fields(V& v) {
    v("shot", shot);
    v("interval", interval, host::FieldRange{0.05, 3600});
    v("firstDelay", firstDelay, host::FieldRange{0, 3600});
    v("range", range, host::FieldRange{0, 10000});
    v("rangeCentre", rangeCentre, host::FieldRange{-10000, 10000});
    v("timeToLive", timeToLive, host::FieldRange{0.05, 3600});
    v("YOffset", YOffset, host::FieldRange{-10000, 10000});
    v("XOffset", XOffset, host::FieldRange{-10000, 10000});
    v("_isUseRadar", _isUseRadar);
    v("TA_twoDirection", TA_twoDirection);
    v("damagePerBullet", damagePerBullet, host::FieldRange{0, 1000000});
    v("bulletSpeed", bulletSpeed, host::FieldRange{0, 1000});
    v("numberBullet", numberBullet, host::FieldRange{-1, 360});
    v("delay", delay, host::FieldRange{0, 60});
    v("speed", speed, host::FieldRange{0, 1000});
    v("space", space, host::FieldRange{0, 100});
    v("effectChoose", effectChoose, host::FieldRange{-1, 2});
    v("poolCopies", poolCopies, host::FieldRange{0, 10000});
  }

  // Places one shot now.
  void Launch();

  void Start() override;
  void Update() override;

 private:
  void Preload();
  bool PlayerInRange() const;
  float nextAt_ = 0;  // game clock
};

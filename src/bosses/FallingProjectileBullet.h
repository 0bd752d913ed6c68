#pragma once
// The falling attack: a row of spikes hung above the player that, after `delay`, all shoot down.
// The row is centred where it was made: at its first frame it moves left by half its length and
// hangs numberBullet spikes `space` apart from there. The row removes itself with its last spike.
//
// Spikes come from the spawn pool; the row itself is a pool copy or a new copy. Its creator calls
// Init right after placing it (before its first frame).
#include <array>

#include "host/core/Component.h"
#include "host/core/GameObject.h"

class FallingProjectileBulletBullet;

class FallingProjectileBullet : public host::Component {
 public:
  static constexpr int kMaxBullets = 32;  // a row longer than this is cut (room kept per row)

  host::Ref<host::GameObject> bullet;  // a FallingProjectileBulletBullet template
  float speed = 10;                    // units/s of the spikes
  float delay = 1;                     // s before the row shoots
  float space = 1.5f;                  // units between spikes
  int numberBullet = 4;

  template <class V>
  void fields(V& v) {
    v("bullet", bullet);
    v("speed", speed, host::FieldRange{0, 1000});
    v("delay", delay, host::FieldRange{0, 60});
    v("space", space, host::FieldRange{0, 100});
    v("numberBullet", numberBullet, host::FieldRange{0, kMaxBullets});
  }

  void Init(int _numberBulet, float _delay, float _speed, float _space);
  // The spikes made by this row (still hanging, falling, or already gone: null).
  int bulletCount() const { return count_; }
  FallingProjectileBulletBullet* bulletAt(int i) const;
  // A spike of this row ended; the row goes once none is left.
  void BulletEnded();

  void OnEnable() override;
  void Update() override;

 private:
  void StartUp();
  void Launch();
  std::array<host::Ref<FallingProjectileBulletBullet>, kMaxBullets> bullets{};
  int count_ = 0;
  bool started_ = false;
  bool launched_ = false;
  float launchAt_ = 0;  // game clock
};

#pragma once
// A short-lived effect taken from the spawn pool (jump dust, landing puff, hit sparks): each time
// it is switched on it plays its animation from the start, and it switches itself off after
// `lifeTime` seconds of game time, which gives it back to the pool.
#include "host/core/Fields.h"
#include "host/core/Component.h"

class PooledEffect : public host::Component {
 public:
  float lifeTime = 0.5f;
  template <class V>
  void fields(V& v) {
    v("lifeTime", lifeTime, host::FieldRange{0, 3600});
  }

  void OnEnable() override;
  void Update() override;

 private:
  float remaining_ = 0;
};

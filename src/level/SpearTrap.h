#pragma once
// A row of spears that waits for the player in its detection box, then shoots its spears out one
// after another along `localWaypoints`: the first, a warning pause, then the rest close behind.
// It fires once and never re-arms. Switched off mid-volley (an activity range), it fires the
// rest of the row when it is back.
#include <vector>

#include "common/IWatchable.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/Coroutine.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class SpearTrap : public host::Component, public IWatchable {
 public:
  host::Ref<host::GameObject> spearObj;
  int numberOfSpear = 5;
  float widthOfSpear = 0.3f;
  bool arrangeToRight = true;
  host::Vec2 offset;
  std::vector<host::Vec3> localWaypoints;
  float speed = 10;
  float delayWarning = 0.5f;
  float delayPerSpear = 0.1f;
  host::AudioClip sound;
  host::Vec2 checkSize{0.5f, 2};
  host::Vec3 checkOffset;
  std::vector<host::Vec2> points;  // map data: a polyline whose offsets from its first point are the path

  template <class V>
  void fields(V& v) {
    v("spearObj", spearObj);
    v("numberOfSpear", numberOfSpear, host::FieldRange{0, 100});
    v("widthOfSpear", widthOfSpear);
    v("arrangeToRight", arrangeToRight);
    v("offset", offset);
    v("localWaypoints", localWaypoints);
    v("speed", speed, host::FieldRange{0.001, 1000});
    v("delayWarning", delayWarning, host::FieldRange{0, 3600});
    v("delayPerSpear", delayPerSpear, host::FieldRange{0, 3600});
    v("sound", sound);
    v("checkSize", checkSize);
    v("checkOffset", checkOffset);
    v("points", points);
  }

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  const std::vector<host::Ref<host::GameObject>>& Spears() const { return spears_; }
  // 0 watching, 1 firing, 2 spent.
  double WatchState() const override { return double(state_); }

 private:
  host::Coroutine CheckCo();
  host::Coroutine FireCo();
  void Resume();

  std::vector<host::Ref<host::GameObject>> spears_;
  int state_ = 0;
  int nextSpear_ = 0;  // the next spear to fire
  bool started_ = false;
};

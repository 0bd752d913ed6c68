#pragma once
// A waypoint mover: the spears of a spear trap, and saws or other hazards placed by themselves.
// It travels its waypoints (offsets from where it stands when it starts) at `speed`, waiting
// `waitTime` at each; back and forth, or round and round when `cyclic`. Without `loop` it stops
// for good at the end of its first run and removes itself, leaving the object there.
// `manualControl` holds it until Play(). A path without two different points is refused with one
// error line, and the object stays where it is.
#include <vector>

#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/Coroutine.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class SimplePathedMoving : public host::Component {
 public:
  bool use = true;
  bool manualControl = false;
  float delayOnStart = 0;
  host::AudioClip soundWhenMoveNextTarget;
  float playSoundWhenPlayerInRange = 8;
  std::vector<host::Vec3> localWaypoints;
  float speed = 1;
  bool cyclic = false;
  bool loop = false;
  float waitTime = 0.5f;
  float easeAmount = 0;
  std::vector<host::Vec2> points;  // map data: a polyline (world units), taken into localWaypoints

  template <class V>
  void fields(V& v) {
    v("use", use);
    v("manualControl", manualControl);
    v("delayOnStart", delayOnStart, host::FieldRange{0, 3600});
    v("soundWhenMoveNextTarget", soundWhenMoveNextTarget);
    v("playSoundWhenPlayerInRange", playSoundWhenPlayerInRange, host::FieldRange{0, 10000});
    v("localWaypoints", localWaypoints);
    v("speed", speed, host::FieldRange{0, 1000});
    v("cyclic", cyclic);
    v("loop", loop);
    v("waitTime", waitTime, host::FieldRange{0, 3600});
    v("easeAmount", easeAmount, host::FieldRange{0, 100});
    v("points", points);
  }
  static void operations(host::OpTable<SimplePathedMoving>& t) { t("Play", &SimplePathedMoving::Play); }

  void Init(float delay, float moveSpeed, const std::vector<host::Vec3>& waypoints, bool loops);
  void Play() { played_ = true; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

  bool isMoving() const { return moving_; }
  bool pathRefused() const { return refused_; }

 private:
  host::Coroutine StartCo();
  void Arrive();

  std::vector<host::Vec3> global_;
  int fromIndex_ = 0;
  float percent_ = 0;
  double nextMoveTime_ = 0;
  bool played_ = false, started_ = false, moving_ = false, refused_ = false, done_ = false;
};

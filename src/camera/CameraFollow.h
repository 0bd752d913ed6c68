#pragma once
// The level camera, as far as the player needs it now: it keeps the player in view inside the
// level's limits. The player moves it itself, once per frame right after its own move
// (manualControl, set by the player at start); without a player driving it the camera follows in
// its own late-frame step. The focus area, look-ahead, smoothing and zoom come with the full
// level camera.
#include "host/core/Component.h"
#include "host/core/Math.h"

class Player;

class CameraFollow : public host::Component {
 public:
  static inline host::Ref<CameraFollow> Instance;

  // The level rectangle the view stays inside. A level map with camera limits of its own
  // (map properties cameraMinX ... cameraMaxY) replaces them at start.
  float limitLeft = -6;
  float limitRight = 1000;
  float limitDown = -3;
  float limitUp = 1000;
  float verticalOffset = 0;  // added to the followed point's y
  // Current limits; other objects may move their x (the player stops at them too).
  host::Vec2 _min;
  host::Vec2 _max;
  bool isFollowing = true;
  bool manualControl = false;

  template <class V>
  void fields(V& v) {
    v("limitLeft", limitLeft);
    v("limitRight", limitRight);
    v("limitDown", limitDown);
    v("limitUp", limitUp);
    v("verticalOffset", verticalOffset);
  }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // One follow step: centre on the player's collision box, kept inside the limits.
  void DoFollowPlayer();
  // Half the view's width and height in world units (from the camera on the same object).
  float CameraHalfWidth() const;
  float CameraHalfHeight() const;

 private:
  Player* target();
  host::Ref<Player> player_;
};

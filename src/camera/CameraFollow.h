#pragma once
// The level camera: an orthographic view that follows the player with a focus area (a box the
// player pushes along, so small moves do not move the view), a horizontal look-ahead in the
// running direction, smoothed vertical motion, the level's rectangular limits, and a zoom driven
// by zoom zones or, after a while without input, a slow zoom-in.
//
// The player moves it, once per frame right after its own move (DoFollowPlayer from the player's
// late step; the player sets manualControl at start); without a player driving it the camera
// follows in its own late step. Either way the camera moves exactly once per frame, after the
// player.
#include <array>

#include "host/core/Fields.h"
#include "host/core/Component.h"
#include "host/core/Math.h"

class Player;

class CameraFollow : public host::Component {
 public:
  static inline host::Ref<CameraFollow> Instance;

  // The box the player pushes along. Each side is at least the player's box, so a player
  // standing still never touches both edges at once.
  struct FocusArea {
    host::Vec2 centre;
    host::Vec2 velocity;  // how far the area was pushed in the last update
    float left = 0, right = 0, top = 0, bottom = 0;

    FocusArea() = default;
    FocusArea(host::Rect box, host::Vec2 size);
    void Update(host::Rect box);
  };

  // The level rectangle the view stays inside. A level map with camera limits of its own
  // (map properties cameraMinX ... cameraMaxY) replaces them at start.
  float limitLeft = -6;
  float limitRight = 1000;
  float limitDown = -3;
  float limitUp = 1000;
  float verticalOffset = 0;    // added to the focus centre's y
  float lookAheadDstX = 0;     // units of full horizontal look-ahead
  float lookSmoothTimeX = 0;   // s
  float verticalSmoothTime = 0;  // s
  host::Vec2 focusAreaSize;    // units
  // Current limits; other objects may move their x (the player stops at them too).
  host::Vec2 _min;
  host::Vec2 _max;
  bool isFollowing = true;
  FocusArea focusArea;
  float currentLookAheadX = 0;
  float targetLookAheadX = 0;
  float lookAheadDirX = 0;
  float smoothLookVelocityX = 0;
  float smoothVelocityY = 0;
  // Idle zoom-in.
  bool allowAutoZoomIn = false;
  float timeDelay = 3;    // s without input before it starts
  float speed = 10;       // blend rate (fraction of the gap per second)
  float minPercent = 80;  // zoomed-in view size, percent of the starting size
  float maxSize = 0;      // the starting view size
  float minSize = 0;
  float timeCounting = 0;  // s without input
  // Requested zoom (zoom zones).
  float zoomSpeed = 1;
  bool isZooming = false;
  float ZoomSize = 0;
  bool manualControl = false;

  template <class V>
  void fields(V& v) {
    v("limitLeft", limitLeft, host::FieldRange{-1000000, 1000000});
    v("limitRight", limitRight, host::FieldRange{-1000000, 1000000});
    v("limitDown", limitDown, host::FieldRange{-1000000, 1000000});
    v("limitUp", limitUp, host::FieldRange{-1000000, 1000000});
    v("verticalOffset", verticalOffset, host::FieldRange{-1000, 1000});
    v("lookAheadDstX", lookAheadDstX, host::FieldRange{-1000, 1000});
    v("lookSmoothTimeX", lookSmoothTimeX, host::FieldRange{0, 60});
    v("verticalSmoothTime", verticalSmoothTime, host::FieldRange{0, 60});
    v("focusAreaSize", focusAreaSize);
    v("allowAutoZoomIn", allowAutoZoomIn);
    v("timeDelay", timeDelay, host::FieldRange{0, 3600});
    v("speed", speed, host::FieldRange{0, 1000});
    v("minPercent", minPercent, host::FieldRange{1, 100});
    v("zoomSpeed", zoomSpeed, host::FieldRange{0, 1000});
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Lets the player and the attacks drive this camera and shake the main one (ICameraDriver); done
  // when the camera components are registered and when a follow camera wakes.
  static void InstallDriver();

  // One follow step: focus area, look-ahead, zoom, smoothing, limits. Nothing while not following.
  void DoFollowPlayer();
  // Asks for view size `value`; several requests may stand (overlapping zones): the last one
  // made wins, and the view returns to maxSize only when none is left. `requester` tells the
  // requests apart (a zone passes itself); ZoomOut ends that requester's request.
  void ZoomIn(float value, const void* requester = nullptr);
  void ZoomOut(const void* requester = nullptr);
  // Half the view's width and height in world units (from the camera on the same object).
  float CameraHalfWidth() const;
  float CameraHalfHeight() const;

  // Critically damped follow of `current` towards `target` (velocity state `velocity`); a
  // smoothing time under 0.0001 s snaps to the target.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

 private:
  Player* target();
  void ensureFocusArea(Player& p);
  host::Ref<Player> player_;
  bool focusReady_ = false;
  struct ZoomRequest {
    const void* requester;
    float size;
  };
  static constexpr int kMaxZoomRequests = 8;
  std::array<ZoomRequest, kMaxZoomRequests> requests_{};
  int requestCount_ = 0;
};

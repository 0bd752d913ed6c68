#include "camera/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "camera/BlackScreenSprite.h"
#include "camera/CameraPlay.h"
#include "camera/FollowPlayerOffset.h"
#include "common/ICameraDriver.h"
#include "common/SmoothDamp.h"
#include "flow/GameManager.h"
#include "host/components/Keyboard.h"
#include "host/components/LevelMap.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "common/Controller2D.h"
#include "player/Player.h"

using namespace host;

namespace {
// Smoothing times below this are taken as none: the follow snaps instead of dividing by them.
constexpr float kMinSmoothTime = 1e-4f;
constexpr float kCameraZ = -10;
constexpr float kRelaxRateFactor = 3;  // the view returns to its size this much faster than it zooms in

float signOf(float v) { return v < 0 ? -1.0f : 1.0f; }

// Clamps into [lo, hi], testing the lower bound first: when the limits are narrower than the
// view the lower bound wins for values below it and the upper one for values above it.
float clampLowFirst(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}
}  // namespace

// ---------------------------------------------------------------- focus area

CameraFollow::FocusArea::FocusArea(Rect box, Vec2 size) {
  // An area smaller than the box would be pushed by both its edges in turn, every frame.
  const float w = std::max(size.x, box.w), h = std::max(size.y, box.h);
  const float cx = box.center().x;
  left = cx - w / 2;
  right = cx + w / 2;
  bottom = box.y;
  top = box.y + h;
  velocity = {};
  centre = {(left + right) / 2, (top + bottom) / 2};
}

void CameraFollow::FocusArea::Update(Rect box) {
  float shiftX = 0;
  if (box.x < left) shiftX = box.x - left;
  else if (box.x + box.w > right) shiftX = box.x + box.w - right;
  left += shiftX;
  right += shiftX;
  float shiftY = 0;
  if (box.y < bottom) shiftY = box.y - bottom;
  else if (box.y + box.h > top) shiftY = box.y + box.h - top;
  top += shiftY;
  bottom += shiftY;
  centre = {(left + right) / 2, (top + bottom) / 2};
  velocity = {shiftX, shiftY};
}

// ---------------------------------------------------------------- life

namespace {
// The level camera as the player and the attacks see it: the one CameraFollow of the scene, and
// the shakes of the main camera.
class LevelCameraDriver final : public ICameraDriver {
 public:
  void TakeManualControl() override {
    if (CameraFollow::Instance) CameraFollow::Instance->manualControl = true;
  }
  void DoFollowPlayer() override {
    if (CameraFollow* camera = CameraFollow::Instance.get()) camera->DoFollowPlayer();
  }
  bool Limits(host::Vec2& min, host::Vec2& max) const override {
    CameraFollow* camera = CameraFollow::Instance.get();
    if (!camera) return false;
    min = camera->_min;
    max = camera->_max;
    return true;
  }
  void EarthQuakeShake(float duration, float speed, float size) override {
    CameraPlay::EarthQuakeShake(duration, speed, size);
  }
  bool CoverView(float seconds) override {
    BlackScreenSprite* cover = BlackScreenSprite::instance.get();
    if (cover) cover->Show(seconds);
    return cover != nullptr;
  }
  void UncoverView(float seconds) override {
    if (BlackScreenSprite* cover = BlackScreenSprite::instance.get()) cover->Hide(seconds);
  }
};
LevelCameraDriver g_driver;
}  // namespace

void CameraFollow::InstallDriver() { ICameraDriver::Install(&g_driver); }

void CameraFollow::Awake() {
  Instance = this;
  InstallDriver();
}

void CameraFollow::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void CameraFollow::Start() {
  const Camera* cam = getComponent<Camera>();
  maxSize = cam ? cam->orthographicSize : 5.0f;
  minSize = maxSize * minPercent / 100.0f;
  _min = {limitLeft, limitDown};
  _max = {limitRight, limitUp};
  if (auto* map = Engine::instance().findObjectOfType<LevelMapSettings>(); map && map->hasCameraLimits) {
    _min = map->cameraMin;
    _max = map->cameraMax;
  }
  if (Player* p = target()) ensureFocusArea(*p);
  isFollowing = true;
}

void CameraFollow::Update() {
  // The idle timer counts only while playing; any input starts it again, and so does a key or a
  // touch held down (the player is busy even when the hero does not move).
  GameManager* gm = GameManager::Instance.get();
  if (!gm || gm->State != GameState::Playing) return;
  timeCounting += Time::deltaTime();
  const Input& in = Keyboard::state();
  const Player* p = player_.get();
  if (in.anyKeyHeld() || in.anyKeyPressed() || !in.pointers().empty() || (p && (p->input.x != 0 || p->input.y != 0)))
    timeCounting = 0;
}

void CameraFollow::LateUpdate() {
  if (!manualControl) DoFollowPlayer();
}

float CameraFollow::CameraHalfHeight() const {
  const Camera* cam = getComponent<Camera>();
  return cam ? cam->orthographicSize : 0.0f;
}

float CameraFollow::CameraHalfWidth() const {
  const Camera* cam = getComponent<Camera>();
  return cam ? cam->viewSize().x * 0.5f : 0.0f;
}

Player* CameraFollow::target() {
  if (GameManager::Instance && GameManager::Instance->Player) player_ = GameManager::Instance->Player.get();
  if (!player_) player_ = Engine::instance().findObjectOfType<Player>();
  return player_.get();
}

void CameraFollow::ensureFocusArea(Player& p) {
  if (focusReady_ || !p.controller) return;
  focusArea = FocusArea(p.controller->bounds(), focusAreaSize);
  focusReady_ = true;
}

// ---------------------------------------------------------------- zoom requests

void CameraFollow::ZoomIn(float value, const void* requester) {
  if (!std::isfinite(value) || value <= 0) return;
  // The newest request goes last (it wins); a repeated one moves there.
  auto end = requests_.begin() + requestCount_;
  auto it = std::find_if(requests_.begin(), end, [&](const ZoomRequest& r) { return r.requester == requester; });
  if (it != end) {
    std::rotate(it, it + 1, end);
    --requestCount_;
  } else if (requestCount_ == kMaxZoomRequests) {
    std::rotate(requests_.begin(), requests_.begin() + 1, end);  // forget the oldest
    --requestCount_;
  }
  requests_[requestCount_++] = {requester, value};
  ZoomSize = value;
  isZooming = true;
}

void CameraFollow::ZoomOut(const void* requester) {
  auto end = requests_.begin() + requestCount_;
  auto it = std::remove_if(requests_.begin(), end, [&](const ZoomRequest& r) { return r.requester == requester; });
  requestCount_ = static_cast<int>(it - requests_.begin());
  isZooming = requestCount_ > 0;
  if (isZooming) ZoomSize = requests_[requestCount_ - 1].size;
}

// ---------------------------------------------------------------- the follow step

float CameraFollow::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  if (!(smoothTime >= kMinSmoothTime)) {
    velocity = 0;
    return target;
  }
  if (!(dt > 0)) return current;
  return ::SmoothDamp(current, target, velocity, smoothTime, dt);
}

void CameraFollow::DoFollowPlayer() {
  if (!isFollowing) return;
  Player* p = target();
  if (!p || !p->controller) return;
  ensureFocusArea(*p);
  const float dt = Time::deltaTime();

  // 1. The area follows the player's box.
  focusArea.Update(p->controller->bounds());

  // 2. Look-ahead aim.
  const float inputX = p->controller->playerInput.x;
  if (focusArea.velocity.x != 0) {
    lookAheadDirX = signOf(focusArea.velocity.x);
    if (inputX != 0 && signOf(inputX) == lookAheadDirX) {
      targetLookAheadX = lookAheadDirX * lookAheadDstX;
    } else {
      targetLookAheadX = currentLookAheadX + (lookAheadDirX * lookAheadDstX - currentLookAheadX) / 4;
    }
  } else if ((p->isFacingRight && currentLookAheadX >= 0) || (!p->isFacingRight && currentLookAheadX < 0)) {
    targetLookAheadX = currentLookAheadX + (lookAheadDirX * lookAheadDstX - currentLookAheadX) / 4;
  }

  // 3. Zoom: a request, the idle zoom-in, or back to the starting size.
  if (Camera* cam = getComponent<Camera>()) {
    float aim = maxSize, rate = kRelaxRateFactor * speed;
    if (isZooming) {
      aim = ZoomSize;
      rate = zoomSpeed;
    } else if (allowAutoZoomIn && timeCounting >= timeDelay) {
      aim = minSize;
      rate = speed;
    }
    const float f = std::clamp(rate * dt, 0.0f, 1.0f);
    cam->orthographicSize += (aim - cam->orthographicSize) * f;
  }

  // 4-6. Smoothed look-ahead and height.
  currentLookAheadX = SmoothDamp(currentLookAheadX, targetLookAheadX, smoothLookVelocityX, lookSmoothTimeX, dt);
  float y = SmoothDamp(transform().position().y, focusArea.centre.y + verticalOffset, smoothVelocityY,
                       verticalSmoothTime, dt);
  float x = focusArea.centre.x + currentLookAheadX;

  // 7-8. Inside the limits.
  const float halfW = CameraHalfWidth(), halfH = CameraHalfHeight();
  x = clampLowFirst(x, _min.x + halfW, _max.x - halfW);
  y = clampLowFirst(y, _min.y + halfH, _max.y - halfH);
  transform().setPosition({x, y, kCameraZ});
  // The background layers take their place for this view now, not a frame late.
  FollowPlayerOffset::FollowAll();
}

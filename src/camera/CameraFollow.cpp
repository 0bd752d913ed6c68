#include "camera/CameraFollow.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "host/components/LevelMap.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "player/Controller2D.h"
#include "player/Player.h"

using namespace host;

void CameraFollow::Awake() { Instance = this; }

void CameraFollow::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void CameraFollow::Start() {
  _min = {limitLeft, limitDown};
  _max = {limitRight, limitUp};
  if (auto* map = Engine::instance().findObjectOfType<LevelMapSettings>(); map && map->hasCameraLimits) {
    _min = map->cameraMin;
    _max = map->cameraMax;
  }
  isFollowing = true;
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

// Clamps into [lo, hi], testing the lower bound first: when the limits are narrower than the
// view the lower bound wins for values below it and the upper one for values above it.
static float clampLowFirst(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

void CameraFollow::DoFollowPlayer() {
  if (!isFollowing) return;
  Player* p = target();
  if (!p || !p->controller) return;
  const Rect box = p->controller->bounds();
  const float halfW = CameraHalfWidth();
  const float halfH = CameraHalfHeight();
  const float x = clampLowFirst(box.center().x, _min.x + halfW, _max.x - halfW);
  const float y = clampLowFirst(box.center().y + verticalOffset, _min.y + halfH, _max.y - halfH);
  transform().setPosition({x, y, -10});
}

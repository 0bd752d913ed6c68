/*
 * Places parallax layers from the main camera's position, measured against a pair of start
 * positions taken once per layer. Enabled layers keep themselves in a shared list that FollowAll
 * walks. Placement is computed from the start positions rather than added up, so repeated calls in
 * a frame do no harm.
 */
#include "camera/FollowPlayerOffset.h"

#include <algorithm>
#include <cmath>

#include "host/components/Rendering.h"
#include "host/core/GameObject.h"

using namespace host;

std::vector<FollowPlayerOffset*>& FollowPlayerOffset::live() {
  static std::vector<FollowPlayerOffset*> layers = [] {
    std::vector<FollowPlayerOffset*> v;
    v.reserve(16);
    return v;
  }();
  return layers;
}

void FollowPlayerOffset::Awake() { takeStart(); }

bool FollowPlayerOffset::takeStart() {
  if (started_) return true;
  // Made before the scene's camera: the first placement takes both positions instead.
  const Camera* cam = Camera::main();
  if (!cam) return false;
  start_ = transform().position();
  cameraStart_ = cam->transform().position();
  started_ = true;
  return true;
}

void FollowPlayerOffset::OnEnable() { live().push_back(this); }

// The list holds raw pointers, so a layer has to leave it here before it goes away.
void FollowPlayerOffset::OnDisable() {
  auto& v = live();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void FollowPlayerOffset::LateUpdate() { Follow(); }

void FollowPlayerOffset::Follow() {
  if (!takeStart()) return;
  const Camera* cam = Camera::main();
  if (!cam) return;
  const Vec3 camera = cam->transform().position();
  const float share = speed / 100.0f;
  float x = start_.x + (camera.x - cameraStart_.x) * share;
  const float y = start_.y + (camera.y - cameraStart_.y) * share;
  // With a repeat of 10, the camera at 27 and x at 3, round(2.4) adds two repeats: x becomes 23,
  // within half a repeat of the camera.
  if (repeatWidth > 0 && std::isfinite(repeatWidth)) x += repeatWidth * std::round((camera.x - x) / repeatWidth);
  transform().setPosition({x, y, transform().position().z});
}

void FollowPlayerOffset::FollowAll() {
  for (FollowPlayerOffset* layer : live()) layer->Follow();
}

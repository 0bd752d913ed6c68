/*
 * Moves the chase camera, breathes the menu camera's size and copies the player's layer name onto
 * pictures and particles. The chase and the layer copy poll their source every frame and skip the
 * frame when it is absent, while the breathing runs as a coroutine begun in Start.
 */
#include "camera/CameraCompanions.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Project.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;

void CameraController::Update() {
  if (!target) target = Engine::instance().find("Character");
  GameObject* t = target.get();
  if (!t) return;
  // With trackingSpeed 2 and a 0.02 s frame, f is 3 * 2 * 0.02 = 0.12 of the gap; the cap at 1
  // stops a long frame from overshooting.
  const float f = std::min(1.0f, 3 * trackingSpeed * Time::deltaTime());
  const Vec3 here = transform().position();
  const Vec3 goal{t->transform().position().x + 1, t->transform().position().y, -15};
  transform().setPosition(here + (goal - here) * f);
}

void CameraAutoZoomInOutUI::Start() { startCoroutine(Breathe()); }

Coroutine CameraAutoZoomInOutUI::Breathe() {
  for (bool zoomingOut = true;; zoomingOut = !zoomingOut) {
    const float from = zoomingOut ? minSize : maxSize, to = zoomingOut ? maxSize : minSize;
    for (float p = 0; p < 1;) {
      // A rate of 0 or less would never finish a breath: it holds the size instead.
      p = speed > 0 ? std::min(1.0f, p + Time::deltaTime() * speed) : 0;
      if (Camera* cam = getComponent<Camera>()) cam->orthographicSize = from + (to - from) * p;
      // Waits even when speed is 0, where p never reaches 1 and the loop would otherwise hang the
      // frame.
      co_await NextFrame{};
    }
  }
}

void SetLayerFollowPlayer::Awake() {
  // Collected once, so children added later keep their own layer.
  std::vector<SpriteRenderer*> sprites;
  gameObject()->getComponentsInChildren(sprites);
  for (SpriteRenderer* s : sprites) sprites_.emplace_back(s);
  std::vector<ParticleSystem*> particles;
  gameObject()->getComponentsInChildren(particles);
  for (ParticleSystem* p : particles) particles_.emplace_back(p);
}

void SetLayerFollowPlayer::Update() {
  GameManager* gm = GameManager::Instance.get();
  Player* p = gm ? gm->Player.get() : nullptr;
  if (!p) return;
  const int layer = p->gameObject()->layer();
  if (layer == lastLayer_) return;  // names are set only when the layer changes: no text per frame
  lastLayer_ = layer;
  const std::string& name = LayerMask::LayerToName(layer);
  for (auto& s : sprites_)
    if (SpriteRenderer* r = s.get()) r->sortingLayer = name;
  for (auto& ps : particles_)
    if (ParticleSystem* r = ps.get()) r->sortingLayer = name;
}

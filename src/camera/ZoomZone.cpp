#include "camera/ZoomZone.h"

#include "camera/CameraFollow.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "player/Player.h"

using namespace host;

namespace {
// The zone prefab's template (kept by the resources, never played) can be reached by trigger
// events while templates' colliders may still join the physics world; it must not zoom.
bool isTemplate(const GameObject* o) { return o->scene() == &Engine::instance().templates(); }

bool isPlayer(Collider2D* other) {
  if (!other || !other->gameObject()) return false;
  return other->getComponent<Player>() != nullptr;
}
}  // namespace

void ZoomZone::OnTriggerStay2D(Collider2D* other) {
  if (isZooming || !isPlayer(other) || isTemplate(gameObject())) return;
  CameraFollow* cam = CameraFollow::Instance.get();
  if (!cam) return;
  cam->ZoomIn(orthographicSize, this);
  isZooming = true;
}

void ZoomZone::OnTriggerExit2D(Collider2D* other) {
  if (!isZooming || !isPlayer(other)) return;
  if (CameraFollow* cam = CameraFollow::Instance.get()) cam->ZoomOut(this);
  isZooming = false;
}

void ZoomZone::OnDisable() {
  // A zone switched off (or a level unloaded) with the player inside must not keep its zoom.
  if (!isZooming) return;
  if (CameraFollow* cam = CameraFollow::Instance.get()) cam->ZoomOut(this);
  isZooming = false;
}

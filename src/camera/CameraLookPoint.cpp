#include "camera/CameraLookPoint.h"

#include <algorithm>

#include "camera/CameraFollow.h"
#include "common/ILevelMenus.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/core/TypeInfo.h"
#include "player/Player.h"

using namespace host;

namespace {
// The next fraction of a blend moving at `rate` of the way per second; a rate of 0 or less (or
// not a number) arrives at once.
float advance(float p, float rate) {
  if (!(rate > 0)) return 1;
  return std::min(1.0f, p + Time::deltaTime() * rate);
}
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
}  // namespace

GameObject* CameraLookPoint::marker(const Ref<GameObject>& m, const char* field) {
  if (GameObject* o = m.get()) return o;
  Log::warning("CameraLookPoint on '" + gameObject()->path() + "': " + field + " is not set; that step is skipped");
  return nullptr;
}

void CameraLookPoint::OnTriggerEnter2D(Collider2D* other) {
  if (isWorked || !other || !other->gameObject()) return;
  // Only the player's own object (not its trigger zone, not anything else).
  Player* p = other->gameObject()->getComponent<Player>();
  if (!p) return;
  isWorked = true;
  startCoroutine(Sequence(Ref<Player>(p)));
}

Coroutine CameraLookPoint::Sequence(Ref<Player> playerRef) {
  CameraFollow* cam = CameraFollow::Instance.get();
  if (!cam) {
    Log::warning("CameraLookPoint on '" + gameObject()->path() + "': no level camera; nothing to show");
    co_return;
  }
  Ref<CameraFollow> camRef(cam);

  // 1. The new horizontal limits.
  if (setCameraLimitMin)
    if (GameObject* m = marker(limitMinPos, "limitMinPos")) cam->_min.x = m->transform().position().x;
  if (setCameraLimitMax)
    if (GameObject* m = marker(limitMaxPos, "limitMaxPos")) cam->_max.x = m->transform().position().x;

  // 2. The camera is ours; the player waits.
  if (Player* p = playerRef.get()) p->Frozen(true);
  if (ILevelMenus* menu = ILevelMenus::Instance.get()) menu->TurnController(false);
  SoundManager::PlaySfx(soundShowUp);
  cam->isFollowing = false;
  mainCameraStartPoint = cam->transform().position();
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PauseMusic(true);

  // 3. Pan out to the target.
  Vec3 from = mainCameraStartPoint;
  if (GameObject* t = marker(targetCameraLook, "targetCameraLook")) {
    const Vec3 target{t->transform().position().x, t->transform().position().y, mainCameraStartPoint.z};
    for (float p = 0; p < 1;) {
      p = advance(p, cameraMoveToSpeed);
      if (CameraFollow* c = camRef.get()) c->transform().setPosition(lerp(mainCameraStartPoint, target, p));
      co_await NextFrame{};
    }
    from = target;
  }

  // 4. Pan back: to the new left limit's view, or where the camera started.
  if ((cam = camRef.get())) {
    const Vec3 back = setCameraLimitMin ? Vec3{cam->_min.x + cam->CameraHalfWidth(), mainCameraStartPoint.y,
                                               mainCameraStartPoint.z}
                                        : mainCameraStartPoint;
    for (float p = 0; p < 1;) {
      p = advance(p, cameraMoveBackSpeed);
      if (CameraFollow* c = camRef.get()) c->transform().setPosition(lerp(from, back, p));
      co_await NextFrame{};
    }
  }

  // 5. Walk the player to its spot.
  if (movePlayerToPoint)
    if (GameObject* m = marker(movePlayerToPointPos, "movePlayerToPointPos"))
      if (Player* pl = playerRef.get()) {
        const Vec3 start = pl->transform().position();
        const Vec3 end{m->transform().position().x, start.y, m->transform().position().z};
        for (float p = 0; p < 1;) {
          p = advance(p, movePlayerSpeed);
          if (Player* q = playerRef.get()) q->transform().setPosition(lerp(start, end, p));
          co_await NextFrame{};
        }
      }

  // 6. Close the arena.
  if (activeGate)
    if (GameObject* gate = marker(theGate, "theGate")) {
      gate->setActive(true);
      if (delayGate > 0) co_await WaitForSeconds{delayGate};
    }

  // 7. Give everything back.
  if (changeGameMusic && !newMusic.empty()) SoundManager::PlayMusic(newMusic, true);
  if (CameraFollow* c = camRef.get()) c->isFollowing = true;
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PauseMusic(false);
  if (Player* p = playerRef.get()) p->Frozen(false);
  if (ILevelMenus* menu = ILevelMenus::Instance.get()) menu->TurnController(true);
}

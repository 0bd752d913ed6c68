#pragma once
// A spike block that can be ridden. It hangs still until the player stands on it or walks under
// it, shakes for `fallingDelay`, then falls at `speed`, carrying what stands on it the way moving
// platforms do, until it meets ground or a platform (another spike block does not stop it), where
// it breaks. It comes back where it hung when the player respawns, and with `AfterTime` also
// `delayRespawn` seconds after it broke. The game flow's stop-moving event freezes it.
//
// A broken block stays switched on (its pictures, shapes and children off, its logic idle), so it
// still hears the respawn broadcast and an activity range cannot revive it half-way.
#include "common/IListener.h"
#include "common/IWatchable.h"
#include "common/LayerMaskField.h"
#include "common/RaycastController.h"
#include "host/components/Audio.h"
#include "host/core/Coroutine.h"
#include "host/core/TypeInfo.h"
#include "player/PassengerMovement.h"

class StandFallingSpikedObject : public RaycastController, public IListener, public IWatchable {
 public:
  enum class RespawnType { PlayerDead = 0, AfterTime = 1 };
  RespawnType respawnType = RespawnType::PlayerDead;
  float delayRespawn = 1;  // s, counted from the break
  LayerMaskField passengerMask;
  float speed = 1;
  host::Ref<host::GameObject> destroyFX;
  float fallingDelay = 1;
  float detectPlayerDistanceX = 3, detectPlayerDistanceY = 5;
  host::AudioClip soundShake;  // heard as it starts to shake (the game's own addition)
  host::AudioClip soundFalling, soundDestroy;
  host::Vec3 oriPos;
  bool isWorked = false, isMoving = false, isStop = false;

  template <class V>
  void fields(V& v) {
    RaycastController::fields(v);
    v("respawnType", respawnType, host::FieldRange{0, 1});
    v("delayRespawn", delayRespawn, host::FieldRange{0, 3600});
    v("passengerMask", passengerMask);
    v("speed", speed, host::FieldRange{0, 1000});
    v("destroyFX", destroyFX);
    v("fallingDelay", fallingDelay, host::FieldRange{0, 3600});
    v("detectPlayerDistanceX", detectPlayerDistanceX, host::FieldRange{0, 1000});
    v("detectPlayerDistanceY", detectPlayerDistanceY, host::FieldRange{0, 1000});
    v("soundShake", soundShake);
    v("soundFalling", soundFalling);
    v("soundDestroy", soundDestroy);
  }
  static void operations(host::OpTable<StandFallingSpikedObject>& t) {
    t("Work", &StandFallingSpikedObject::Work);
    t("RespawnPos", &StandFallingSpikedObject::RespawnPos);
  }

  void Awake() override;
  void Update() override;
  void Work();
  void RespawnPos();
  void IOnRespawn() override { RespawnPos(); }
  void IOnStopMovingOn() override { isStop = true; }
  void IOnStopMovingOff() override { isStop = false; }

  bool isBroken() const { return broken_; }
  // 0 idle, 1 shaking, 2 falling, 3 broken.
  double WatchState() const override { return broken_ ? 3 : isMoving ? 2 : isWorked ? 1 : 0; }

 private:
  host::Coroutine WorkCo();
  bool PlayerTriggers() const;
  void Fall();
  bool Landed() const;
  void Break();
  void ShowParts(bool on);
  void SetTrigger(const char* name);

  host::Vec3 bottom_;  // the path's lower point, 100 units below where it hung
  bool broken_ = false;
  double respawnAt_ = -1;  // game time of the timed comeback; < 0: none
  PassengerCarrier passengers_;
};

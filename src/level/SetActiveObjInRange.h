#pragma once
// The activity range: while the level plays, every 0.3 s each listed object is switched on when
// the player is within `distanceActiveContainer` of it and off otherwise, so far parts of a level
// cost nothing. An object that is off misses the game-flow broadcast; one that was off during a
// respawn hears that respawn when the range switches it on again, so it restores itself as the
// objects that stayed on did.
#include <vector>

#include "common/IListener.h"
#include "host/core/Component.h"
#include "host/core/Coroutine.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class SetActiveObjInRange : public host::Component, public IListener {
 public:
  // Gives a level map an activity range over its enemies (objects tagged "Enemy" that no range of
  // the map manages already), so far parts of any level cost nothing without one placed by hand. A distance of 0
  // leaves them awake.
  static void SleepFarEnemies(host::GameObject* mapRoot, float distance);

 public:
  float distanceActiveContainer = 20;  // units
  std::vector<host::Ref<host::GameObject>> listGameObjects;  // all descendants when empty

  template <class V>
  void fields(V& v) {
    v("distanceActiveContainer", distanceActiveContainer, host::FieldRange{0, 100000});
    v("listGameObjects", listGameObjects);
  }
  static void operations(host::OpTable<SetActiveObjInRange>& t) {
    t("IPlay", &SetActiveObjInRange::IPlay);
    t("IGameOver", &SetActiveObjInRange::IGameOver);
  }

  void Start() override;
  void IPlay() override;
  void IGameOver() override;
  void IOnRespawn() override;
  // One pass over the list (the timed check calls it).
  void CheckRange();

 private:
  host::Coroutine CheckCo();
  void TellRespawnTo(host::GameObject* o);

  std::vector<uint8_t> missedRespawn_;  // per listed object
  std::vector<IListener*> listeners_;   // scratch, reserved at start
  host::CoroutineHandle check_;
};

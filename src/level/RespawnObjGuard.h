#pragma once
// Puts an object back as it was when the player respawns: at start the guard keeps a switched-off
// copy of its whole object; on a respawn it switches the copy on (which keeps its own backup in
// turn) and removes the object as it is now. An object destroyed in play has no guard left and
// stays gone. A guard whose object is switched off at the moment of the respawn (far away, out
// of the activity range) misses the broadcast; the guards' relay, an always-on object made by the
// first guard, hears it for them, so those objects are put back too.
#include <vector>

#include "common/IListener.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class RespawnObjGuard : public host::Component, public IListener {
 public:
  template <class V>
  void fields(V&) {}

  void Start() override;
  void OnDestroy() override;
  void IOnRespawn() override { Restore(); }
  // Swaps the object for its backup, once.
  void Restore();
  host::GameObject* backup() const { return backup_.get(); }

 private:
  host::Ref<host::GameObject> backup_;
  bool restored_ = false;
};

// The always-on listener that passes a respawn on to every guard, switched on or not.
class RespawnGuardRelay : public host::Component, public IListener {
 public:
  template <class V>
  void fields(V&) {}
  void IOnRespawn() override;
  static void Add(RespawnObjGuard* guard);
  static void Remove(RespawnObjGuard* guard);

 private:
  static inline std::vector<host::Ref<RespawnObjGuard>> guards_;
  static inline host::Ref<RespawnGuardRelay> instance_;
};

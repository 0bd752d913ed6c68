#pragma once
// The coin-attraction field, one per level (Magnet::Instance), carried by the player. While it
// works, every coin in its trigger zone is pulled to the player by one Star mover that grows
// stronger each physics step the coin stays; when the time is up the movers are removed and the
// icon hidden. Taking another magnet restarts the time.
#include <vector>

#include "host/core/Component.h"
#include "host/core/Coroutine.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class Star;

class Magnet : public host::Component {
 public:
  static inline host::Ref<Magnet> Instance;

  host::Ref<host::GameObject> icon;  // shown while the magnet works
  bool isWorking = false;

  template <class V>
  void fields(V& v) {
    v("icon", icon);
  }
  static void operations(host::OpTable<Magnet>& t) { t("ActiveMagnet", &Magnet::ActiveMagnet); }

  void ActiveMagnet(float timeUse);
  // The coins being pulled now.
  size_t pulledCount() const;

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerStay2D(host::Collider2D* other) override;

 private:
  host::Coroutine WorkCo(float timeUse);
  void ReleaseCoins();

  // The Stars this magnet gave out; room for a level's worth of coins reserved at start.
  static constexpr size_t kReservedMovers = 64;
  std::vector<host::Ref<Star>> movers_;
  host::CoroutineHandle work_;
};

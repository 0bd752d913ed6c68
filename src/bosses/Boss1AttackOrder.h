#pragma once
// Paces the first boss's special attacks: one step of the cycle after the other, wrapping round.
// Each step waits its random pause, then until the player is within the boss's look-ahead and the
// boss is not punching, then while the game is not being played (or the boss is dead); it draws
// one of its candidates, starts it on the boss and waits for the boss to report it finished.
//
// A map can give the cycle as `attackOrderText` ("1-2:ThrowStone|SpeedAttack; 0-1:Disappear");
// set, it replaces `attackOrders`.
#include <string>
#include <vector>

#include "bosses/Attacks.h"
#include "host/core/Component.h"
#include "host/core/Coroutine.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class BOSS_1;

class Boss1AttackOrder : public host::Component {
 public:
  host::Ref<BOSS_1> BossTarget;  // the BOSS_1 of the same object when empty
  // The cycle. Level data gives it as `attackOrderText`, which fills this list at creation.
  std::vector<AttackOrder> attackOrders;
  std::string attackOrderText;
  int current = 0;
  host::CoroutineHandle AttackCoWork;

  template <class V>
  void fields(V& v) {
    v("BossTarget", BossTarget);
    v("attackOrderText", attackOrderText);
  }

  void Awake() override;
  void OnEnable() override;

  // (Re)starts the cycle at the pause of the current step.
  void Play();

  // One candidate of the step, drawn uniformly; None for an empty list.
  static Attacks Draw(const AttackOrder& step);

  // The attack the order waits on now; None between attacks.
  Attacks waitingOn() const { return waitingOn_; }

 private:
  host::Coroutine PaceCo();
  // Starts `a` on the boss; false for None (nothing to wait for).
  bool Start(Attacks a);
  bool Busy(Attacks a) const;
  Attacks waitingOn_ = Attacks::None;
  bool loggedEmpty_ = false;
  std::vector<bool> loggedEmptyStep_;
};

#include "bosses/Boss1AttackOrder.h"

#include "bosses/BOSS_1.h"
#include "bosses/BossFight.h"
#include "flow/GameManager.h"
#include "host/core/Log.h"
#include "host/core/Random.h"

using namespace host;
using namespace bossfight;

void Boss1AttackOrder::Awake() {
  if (attackOrderText.empty()) return;
  std::vector<std::string> problems;
  std::vector<AttackOrder> steps = ParseAttackOrderText(attackOrderText, problems);
  for (const std::string& p : problems)
    Log::warning("Boss1AttackOrder '" + gameObject()->name() + "': attackOrderText " + p + "; left out");
  attackOrders = std::move(steps);
}

void Boss1AttackOrder::OnEnable() {
  if (!BossTarget) BossTarget = getComponent<BOSS_1>();
}

void Boss1AttackOrder::Play() {
  if (!BossTarget) BossTarget = getComponent<BOSS_1>();
  if (AttackCoWork) stopCoroutine(AttackCoWork);
  waitingOn_ = Attacks::None;
  AttackCoWork = startCoroutine(PaceCo());
}

Attacks Boss1AttackOrder::Draw(const AttackOrder& step) {
  const auto& list = step.attackRandomList;
  if (list.empty()) return Attacks::None;
  return list[static_cast<size_t>(Random::range(0, static_cast<int>(list.size())))];
}

bool Boss1AttackOrder::Start(Attacks a) {
  BOSS_1* boss = BossTarget.get();
  if (!boss) return false;
  if (a != Attacks::None && static_cast<int>(a) > 0 && static_cast<int>(a) < kAttackKinds)
    Log::info(std::string("boss attack ") + AttackName(a));
  switch (a) {
    case Attacks::Disappear: boss->DisappearShowAction(); return true;
    case Attacks::ThrowStone: boss->ThrowStoneCoAction(); return true;
    case Attacks::SpeedAttack: boss->SpeedAttackCoAction(); return true;
    case Attacks::SuperAttack: boss->SuperAttackCoAction(); return true;
    case Attacks::FallingObjAttack: boss->FallingObjectAttackCoAction(); return true;
    case Attacks::FlyingAttack: boss->FlyingAttackCoAction(false, false); return true;
    case Attacks::FlyingThrow: boss->FlyingAttackCoAction(true, false); return true;
    case Attacks::FlyingSpreadBullet: boss->FlyingAttackCoAction(false, true); return true;
    case Attacks::TornadoAttack: boss->TORNADOAttackCoAction(); return true;
    case Attacks::Boomerang: boss->BoomerangAttackCoAction(); return true;
    case Attacks::None: break;
  }
  return false;
}

bool Boss1AttackOrder::Busy(Attacks a) const {
  const BOSS_1* boss = BossTarget.get();
  if (!boss) return false;
  switch (a) {
    case Attacks::Disappear: return boss->disapearing;
    case Attacks::SpeedAttack: return boss->isAttackSpeed;
    case Attacks::SuperAttack: return boss->isSuperAttacking;
    case Attacks::FallingObjAttack: return boss->isFallingObjectAttack;
    case Attacks::FlyingAttack:
    case Attacks::FlyingThrow:
    case Attacks::FlyingSpreadBullet: return boss->isFlyingAttack;
    case Attacks::TornadoAttack: return boss->isTornadoAttacking;
    case Attacks::Boomerang: return boss->isBoomerangeAttacking;
    default: return false;
  }
}

Coroutine Boss1AttackOrder::PaceCo() {
  if (attackOrders.empty()) {
    if (!loggedEmpty_) Log::warning("Boss1AttackOrder '" + gameObject()->name() + "': no attack steps; the boss only walks and punches");
    loggedEmpty_ = true;
    co_return;
  }
  if (!BossTarget) {
    Log::warning("Boss1AttackOrder '" + gameObject()->name() + "': no boss to drive");
    co_return;
  }
  loggedEmptyStep_.resize(attackOrders.size(), false);
  for (;;) {
    if (current < 0 || current >= static_cast<int>(attackOrders.size())) current = 0;
    const AttackOrder& step = attackOrders[static_cast<size_t>(current)];
    // 1. Pause.
    co_await WaitForSeconds{Random::range(step.delayMin, step.delayMax)};
    // 2. Readiness.
    co_await WaitUntil{[this] {
      const BOSS_1* b = BossTarget.get();
      return !b || (b->isPlayerInRange && !b->isMeleeAttacking);
    }};
    // 3. A game being played and a boss alive.
    while (!BossTarget || BossTarget->isDead || !gamePlaying()) {
      if (!BossTarget) co_return;
      co_await WaitEndOfFrame{};
    }
    // 4. Pick and start.
    const auto& list = attackOrders[static_cast<size_t>(current)].attackRandomList;
    const Attacks a = Draw(attackOrders[static_cast<size_t>(current)]);
    if (list.empty()) {
      if (!loggedEmptyStep_[static_cast<size_t>(current)])
        Log::warning("Boss1AttackOrder '" + gameObject()->name() + "': step " + std::to_string(current + 1) +
                     " has no attacks; it only pauses");
      loggedEmptyStep_[static_cast<size_t>(current)] = true;
    }
    // 5. Wait for it to finish; a step that starts nothing still takes a frame.
    if (!Start(a)) {
      co_await NextFrame{};
    } else if (a == Attacks::ThrowStone) {
      waitingOn_ = a;
      co_await WaitForSeconds{1};
    } else {
      waitingOn_ = a;
      do co_await NextFrame{};
      while (Busy(a));
    }
    waitingOn_ = Attacks::None;
    // 6. Advance.
    if (++current >= static_cast<int>(attackOrders.size())) current = 0;
  }
}

/*
 * Runs the coin pull as a timed state. ActiveMagnet starts WorkCo, whose flag lets OnTriggerStay2D
 * put a Star on each tagged coin and pull it every step. The Stars added here are remembered in a
 * list, so that ReleaseCoins can take them off when the time is up.
 */
#include "level/Magnet.h"

#include <algorithm>

#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "level/Star.h"

using namespace host;

void Magnet::Awake() {
  Instance = this;
  movers_.reserve(kReservedMovers);
  if (GameObject* i = icon.get()) i->setActive(false);
}

void Magnet::OnDestroy() {
  // A newer magnet may have taken the slot in its Awake; only the current holder clears it.
  if (Instance.get() == this) Instance = nullptr;
}

void Magnet::ActiveMagnet(float timeUse) {
  // The old timer would otherwise cut the new run short: a 10 s magnet taken again after 4 s would
  // stop at 10 s instead of 14 s.
  if (work_) stopCoroutine(work_);
  work_ = startCoroutine(WorkCo(timeUse));
}

Coroutine Magnet::WorkCo(float timeUse) {
  if (GameObject* i = icon.get()) i->setActive(true);
  isWorking = true;
  co_await WaitForSeconds{timeUse};
  isWorking = false;
  if (GameObject* i = icon.get()) i->setActive(false);
  ReleaseCoins();
  work_ = {};
}

void Magnet::OnTriggerStay2D(Collider2D* other) {
  if (!isWorking || !other) return;
  GameObject* coin = other->gameObject();
  if (!coin || !coin->compareTag("Coin")) return;
  Star* star = coin->getComponent<Star>();
  // A coin that already has a Star is pulled by that one, so it is not listed twice.
  if (!star) {
    star = coin->addComponent<Star>();
    // Coins that were taken leave dead handles: make room before growing.
    std::erase_if(movers_, [](const Ref<Star>& s) { return !s.get(); });
    movers_.push_back(star);
  }
  star->Pull();
}

size_t Magnet::pulledCount() const {
  return static_cast<size_t>(std::count_if(movers_.begin(), movers_.end(), [](const Ref<Star>& s) { return s.get(); }));
}

void Magnet::ReleaseCoins() {
  for (Ref<Star>& s : movers_)
    if (Star* star = s.get()) Engine::instance().destroy(star);
  movers_.clear();
}

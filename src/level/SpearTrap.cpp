#include "level/SpearTrap.h"

#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "level/SimplePathedMoving.h"

using namespace host;

void SpearTrap::Awake() {
  // The polyline is drawn from a spear's place: its points relative to the first are the path.
  if (points.size() >= 2) {
    localWaypoints.clear();
    for (Vec2 p : points) localWaypoints.push_back({p.x - points.front().x, p.y - points.front().y, 0});
    points.clear();
  }
}

void SpearTrap::Start() {
  if (GameObject* templ = spearObj.get()) {
    const Vec3 side = arrangeToRight ? transform().right() : transform().right() * -1.f;
    for (int i = 0; i < numberOfSpear; ++i) {
      Vec3 at = transform().position() + side * (widthOfSpear * float(i)) + Vec3{offset.x, offset.y, 0};
      if (i == 0) at.y += 0.5f;
      at.z = 0;
      spears_.push_back(Engine::instance().instantiate(*templ, at, transform().rotation(), gameObject()));
    }
  }
  started_ = true;
  Resume();
}

// Sequences stop while the trap is switched off; back on, it goes on where it was.
void SpearTrap::OnEnable() {
  if (started_) Resume();
}

void SpearTrap::Resume() {
  if (state_ == 0) startCoroutine(CheckCo());
  else if (state_ == 1) startCoroutine(FireCo());
}

Coroutine SpearTrap::CheckCo() {
  const GameManager* gm = GameManager::Instance.get();
  const uint32_t mask = gm ? uint32_t(gm->playerLayer) : LayerMask::GetMask({"Player"});
  for (;;) {
    const Vec3 at = transform().position() + checkOffset;
    if (Physics2D::OverlapBox({at.x, at.y}, checkSize, 0, mask)) break;
    co_await WaitForSeconds{0.1f};
  }
  state_ = 1;
  startCoroutine(FireCo());
}

Coroutine SpearTrap::FireCo() {
  while (nextSpear_ < int(spears_.size())) {
    const int i = nextSpear_++;
    SoundManager::PlaySfx(sound);
    if (GameObject* spear = spears_[size_t(i)].get())
      spear->addComponent<SimplePathedMoving>()->Init(0, speed, localWaypoints, false);
    if (nextSpear_ < int(spears_.size())) co_await WaitForSeconds{i == 0 ? delayWarning : delayPerSpear};
  }
  state_ = 2;
}

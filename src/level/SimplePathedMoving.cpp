#include "level/SimplePathedMoving.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "player/PlatformPath.h"
#include "player/Player.h"

using namespace host;

void SimplePathedMoving::Init(float delay, float moveSpeed, const std::vector<Vec3>& waypoints, bool loops) {
  delayOnStart = delay;
  speed = moveSpeed;
  localWaypoints = waypoints;
  loop = loops;
}

void SimplePathedMoving::Awake() { platformpath::TakeMapPoints(points, localWaypoints, transform().position()); }

void SimplePathedMoving::Start() {
  started_ = true;
  if (!use) {
    done_ = true;
    Engine::instance().destroy(this);
    return;
  }
  startCoroutine(StartCo());
}

// A mover switched off before its start sequence ended (an activity range) starts it again.
void SimplePathedMoving::OnEnable() {
  if (started_ && !moving_ && !done_ && use) startCoroutine(StartCo());
}

Coroutine SimplePathedMoving::StartCo() {
  while (manualControl && !played_) co_await WaitForSeconds{0.1f};
  if (delayOnStart > 0) co_await WaitForSeconds{delayOnStart};
  refused_ = !platformpath::BuildGlobal(localWaypoints, transform().position(), global_,
                                        type().name + " on '" + gameObject()->path() + "'");
  if (refused_) {
    done_ = true;
    co_return;
  }
  fromIndex_ = 0;
  percent_ = 0;
  nextMoveTime_ = Time::time();
  moving_ = true;
}

void SimplePathedMoving::LateUpdate() {
  if (!moving_ || Time::time() < nextMoveTime_) return;
  const platformpath::Step s =
      platformpath::Advance(global_, fromIndex_, percent_, Time::deltaTime() * speed, easeAmount);
  transform().setPosition(s.position);
  fromIndex_ = s.from;
  percent_ = s.percent;
  if (s.arrived) Arrive();
}

void SimplePathedMoving::Arrive() {
  const int n = static_cast<int>(global_.size());
  ++fromIndex_;
  percent_ = 0;
  const GameManager* gm = GameManager::Instance.get();
  if (const Player* p = gm ? gm->Player.get() : nullptr;
      p && (p->transform().position() - transform().position()).length() < playSoundWhenPlayerInRange)
    SoundManager::PlaySfx(soundWhenMoveNextTarget);
  if (!cyclic && fromIndex_ >= n - 1) {
    if (!loop) {
      moving_ = false;
      done_ = true;
      Engine::instance().destroy(this);
      return;
    }
    fromIndex_ = 0;
    std::reverse(global_.begin(), global_.end());
  }
  nextMoveTime_ = Time::time() + waitTime;
}

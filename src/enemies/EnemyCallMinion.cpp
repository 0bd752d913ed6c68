#include "enemies/EnemyCallMinion.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/core/Time.h"

using namespace host;

namespace {
constexpr float kGroundProbeHeight = 1;   // units above the enemy the probe starts
constexpr float kGroundProbeLength = 10;  // units down
constexpr float kAboveGround = 0.1f;      // a minion is placed this far above the hit
}  // namespace

void EnemyCallMinion::Awake() { delaySpawn = Random::range(delayCallMin, delayCallMax); }

int EnemyCallMinion::numberEnemyLive() const {
  int n = 0;
  for (const auto& m : listEnemy)
    if (GameObject* o = m.get(); o && o->activeInHierarchy()) ++n;
  return n;
}

bool EnemyCallMinion::CanCallMinion() const {
  return !isSpawning && numberEnemyLive() < numberMinionMax && Time::time() >= lastCallTime + delaySpawn;
}

bool EnemyCallMinion::facingNow() const {
  const Enemy* e = getComponent<Enemy>();
  return e ? e->isFacingRight() : true;
}

void EnemyCallMinion::RetryCallMinion() { CallMinion(facingNow()); }

void EnemyCallMinion::CallMinion(bool isFacingRight) {
  isSpawning = true;
  const float side = isFacingRight ? 1.0f : -1.0f;
  const Vec2 at = transform().position();
  // Bounds in order whichever way the enemy faces.
  const float a = at.x + side * distanceMin, b = at.x + side * distanceMax;
  const float x = Random::range(std::min(a, b), std::max(a, b));
  RaycastHit2D hit = Physics2D::Raycast({x, at.y + kGroundProbeHeight}, {0, -1}, kGroundProbeLength, layerAsGround);
  if (!hit) {
    if (++tries_ < kMaxGroundTries) {
      invoke("RetryCallMinion", kRetryDelay);
      return;
    }
    // No ground ahead after all the tries: give this call up and wait for the next one.
    Log::warning("EnemyCallMinion on '" + gameObject()->path() + "': no ground ahead to call a minion to");
    tries_ = 0;
    isSpawning = false;
    lastCallTime = static_cast<float>(Time::time());
    delaySpawn = Random::range(delayCallMin, delayCallMax);
    return;
  }
  tries_ = 0;
  if (GameObject* templ = minion.get()) {
    // Minions that are gone make room in the list.
    std::erase_if(listEnemy, [](const Ref<GameObject>& m) { return !m.get(); });
    listEnemy.push_back(Engine::instance().instantiate(*templ, Vec3(hit.point + Vec2{0, kAboveGround}), Quat{}));
  }
  isSpawning = false;
  lastCallTime = static_cast<float>(Time::time());
  delaySpawn = Random::range(delayCallMin, delayCallMax);
}

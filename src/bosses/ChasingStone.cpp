#include "bosses/ChasingStone.h"

#include "bosses/ShotPool.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;

namespace {
constexpr float kStoneReached = 0.1f;          // units: this close, homing ends for good
constexpr float kStoneBreakVolume = 0.7f;
const Vec2 kStraightDown{0, -1};          // where a stone with nothing to aim at goes


// The unit vector from `from` to `to`; straight down when they are the same point (a stone
// thrown at its own position would otherwise never move).
Vec2 aim(Vec2 from, Vec2 to) {
  const Vec2 d = to - from;
  const float length = d.length();
  return length > 1e-6f ? d * (1 / length) : kStraightDown;
}
}  // namespace

void ChasingStone::Init(float YOffset, float XOffset, bool _isUseRadar) {
  const Vec2 here = transform().position();
  ::Player* p = shotpool::levelPlayer();
  const Vec2 target = p ? Vec2(p->transform().position()) + Vec2{XOffset, YOffset} : here;
  direction = aim(here, target);
  isUseRadar = _isUseRadar;
}

void ChasingStone::RemoveAfter(float seconds) { removeAt_ = static_cast<float>(Time::time()) + seconds; }

void ChasingStone::OnEnable() { started_ = false; }

void ChasingStone::OnDisable() {
  // The next flight of this copy starts afresh: aimed by its Init, or at the player.
  direction = {0, 0};
  isUseRadar = false;
  isChasingPlayer = true;
  removeAt_ = -1;
}

void ChasingStone::StartUp() {
  started_ = true;
  player_ = shotpool::levelPlayer();
  if (direction == Vec2{0, 0}) {
    const Vec2 here = transform().position();
    direction = player_ ? aim(here, player_->transform().position()) : kStraightDown;
  }
  speed = Random::range(speedMin, speedMax);
}

void ChasingStone::Update() {
  if (removeAt_ >= 0 && Time::time() >= removeAt_) {
    gameObject()->setActive(false);
    return;
  }
  if (!started_) StartUp();
  Transform& t = transform();
  const float step = speed * Time::deltaTime();
  ::Player* p = player_.get();
  if (isUseRadar && isChasingPlayer && p) {
    const Vec2 here = t.position();
    const Vec2 there = p->transform().position();
    const Vec2 delta = there - here;
    const float distance = delta.length();
    const Vec2 next = distance <= step ? there : here + delta * (step / distance);
    t.setPosition({next.x, next.y, 0});
    if (Vec2::distance(next, there) < kStoneReached) isChasingPlayer = false;
    return;
  }
  // Along `direction` in the stone's own frame (it is never turned here).
  const Vec3 d = t.rotation().rotate(Vec3{direction.x, direction.y, 0});
  t.translate(d * step);
}

void ChasingStone::TakeDamage(int /*damage*/, Vec2 /*force*/, GameObject* /*instigator*/, Vec3 /*hitPoint*/) {
  if (!gameObject()->activeInHierarchy()) return;
  const Vec3 here = transform().position();
  shotpool::placeEffect(ExplosionFx.get(), here);
  SoundManager::PlaySfx(destroySound, kStoneBreakVolume);
  gameObject()->setActive(false);
}

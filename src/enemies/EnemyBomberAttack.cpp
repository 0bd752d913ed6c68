/*
 * Runs a one-way sequence from watching to exploding. Update tests a circle each frame while
 * armed, and the first hit disarms it and starts BlowUpCo, which waits out the fuse, calls BlowUp
 * to place the bomb, then damages the owner. Nothing here clears isBlowingUp or isBlewUp, so they
 * also serve as guards against a second run.
 */
#include "enemies/EnemyBomberAttack.h"

#include "enemies/Enemy.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "level/Miner.h"

using namespace host;

void EnemyBomberAttack::Start() {
  if (!ownerEnemy) ownerEnemy = getComponent<Enemy>();
}

void EnemyBomberAttack::Update() {
  if (!allowCheckTarget || isBlowingUp) return;
  GameObject* c = checkPoint.get();
  const Vec2 at = c ? c->transform().position() : transform().position();
  // With a cast distance of 0 only the circle where it stands is tested, so the direction has no
  // effect.
  if (!Physics2D::CircleCast(at, checkRadius, {1, 0}, 0, targetPlayer)) return;
  allowCheckTarget = false;
  if (!enemyBomb) {
    missingBomb_ = true;
    Log::error("MUST PLACE THE EXPLOSION BOMB");
    return;
  }
  startCoroutine(BlowUpCo());
}

Coroutine EnemyBomberAttack::BlowUpCo() {
  isBlowingUp = true;
  if (Enemy* owner = ownerEnemy.get()) {
    owner->SetEnemyState(ENEMYSTATE::IDLE);
    owner->AnimSetTrigger("bomberBlinking");
  }
  if (!soundActiveBomb.empty()) {
    auto* source = gameObject()->addComponent<AudioSource>();
    source->clip = soundActiveBomb;
    source->play();
  }
  co_await WaitForSeconds{delayBlowUp};
  if (isBlewUp) co_return;
  BlowUp();
  // Read again after the wait, since the owner may have gone while the fuse ran.
  if (Enemy* owner = ownerEnemy.get())
    owner->TakeDamage(kSelfDestructDamage, {0, 0}, gameObject(), {0, 0}, BulletFeature::Explosion);
}

void EnemyBomberAttack::BlowUp() {
  if (isBlewUp) return;
  isBlewUp = true;
  stopAllCoroutines();
  if (GameObject* templ = enemyBomb.get()) {
    GameObject* bomb = Engine::instance().instantiate(*templ, transform().position(), Quat{});
    if (auto* miner = bomb->getComponent<Miner>()) miner->Init(true, damageMax, damageRadius);
  }
  gameObject()->sendMessage("SpawnItem");
}

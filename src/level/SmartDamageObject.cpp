#include "level/SmartDamageObject.h"

#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "level/TrapEffects.h"

using namespace host;

void SmartDamageObject::TakeDamage(int damage, Vec2, GameObject*, Vec3) {
  if (!enabled() || isDead || !canBeHit) return;
  currentHealth -= float(damage);
  if (currentHealth > 0) {
    SoundManager::PlaySfx(hurtSound);
    traps::ShowEffect(HurtEffect.get(), transform().position(), transform().rotation());
    return;
  }
  isDead = true;
  SoundManager::PlaySfx(deadSound);
  traps::ShowEffect(DestroyEffect.get(), transform().position(), transform().rotation());
  Engine::instance().destroy(gameObject());
}

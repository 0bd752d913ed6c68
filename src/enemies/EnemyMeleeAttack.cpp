/*
 * Detects a target with a ray along the facing direction, but lands the blow with a circle around
 * meleePoint. AllowAction and CheckPlayer only test; the rate gate closes when Action stamps the
 * clock.
 */
#include "enemies/EnemyMeleeAttack.h"

#include "common/ICanTakeDamage.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/core/Random.h"
#include "host/core/Time.h"

using namespace host;

namespace {
Vec2 pointOf(const Ref<GameObject>& point, const Component& self) {
  GameObject* p = point.get();
  return p ? p->transform().position() : self.transform().position();
}
}  // namespace

bool EnemyMeleeAttack::AllowAction() const { return Time::time() - lastShoot > meleeRate; }

bool EnemyMeleeAttack::CheckPlayer(bool isFacingRight) const {
  if (detectDistance <= 0) return false;
  return static_cast<bool>(
      Physics2D::Raycast(pointOf(checkPoint, *this), {isFacingRight ? 1.0f : -1.0f, 0}, detectDistance, targetPlayer));
}

void EnemyMeleeAttack::Action() { lastShoot = static_cast<float>(Time::time()); }

void EnemyMeleeAttack::Check4Hit() {
  RaycastHit2D hit = Physics2D::CircleCast(pointOf(meleePoint, *this), meleeAttackZone, {1, 0}, 0, targetPlayer);
  if (hit)
    if (auto* target = hit.gameObject()->getComponent<ICanTakeDamage>())
      target->TakeDamage(meleeDamage, {0, 0}, gameObject(), Vec3(hit.point));
  SoundManager::PlaySfx(soundAttacks);  // the swing sounds, hit or miss
}

void EnemyMeleeAttack::EndCheck4Hit() {
  // Drops the pending call first, so ClearAttacking runs one second after the latest call, not an
  // earlier one.
  cancelInvoke();
  invoke("ClearAttacking", 1);
}

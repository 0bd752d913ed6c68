#include "level/SmartFallingStone.h"

#include "camera/CameraFollow.h"
#include "camera/CameraPlay.h"
#include "combat/DamageZones.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "level/TrapEffects.h"

using namespace host;

void SmartFallingStone::OnCollisionEnter2D(const Collision2D& /*collision*/) {
  if (isWorked) return;
  isWorked = true;
  traps::ShowEffect(hitGroundFX.get(), transform().position());
  if (playEarthQuakeOnHit) CameraPlay::EarthQuakeShake(_eqTime, _eqSpeed, _eqSize);
  SoundManager::PlaySfx(soundHitGround);
  if (auto* body = gameObject()->getComponent<Rigidbody2D>()) {
    const Vec2 at = Vec2(transform().position()) + addForcePosition;
    body->addForceAtPosition(Vec2{1, 0} * torgeForce, at);
  }
}

void SmartFallingStone::FixedUpdate() {
  const auto* body = gameObject()->getComponent<Rigidbody2D>();
  SetHurting(body && body->velocity().length() > kHurtSpeed);
  const CameraFollow* cam = CameraFollow::Instance.get();
  if (cam && transform().position().y < cam->_min.y - 5) Engine::instance().destroy(gameObject());
}

void SmartFallingStone::SetHurting(bool on) {
  if (hurting_ == int(on)) return;
  hurting_ = int(on);
  std::vector<GiveDamageToPlayer*> zones;
  gameObject()->getComponentsInChildren(zones, true);
  for (GiveDamageToPlayer* z : zones) z->setEnabled(on);
}

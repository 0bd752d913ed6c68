#include "combat/ArrowProjectile.h"

#include <climits>

#include "combat/Grenade.h"
#include "common/ICanTakeDamage.h"
#include "common/SpawnSystemHelper.h"
#include "flow/SoundManager.h"
#include "host/core/Engine.h"

using namespace host;

void ArrowProjectile::PreloadEffects(int copies) const { PreloadEffect(DestroyEffect.get(), copies); }

void ArrowProjectile::OnEnable() {
  Projectile::OnEnable();
  isHit = false;
  ending_ = false;
  // Looked up here, not kept from the object this one was copied from.
  body_ = getComponent<Rigidbody2D>();
  // Undoes the kinematic state that EndCo left on the body in an earlier flight.
  if (Rigidbody2D* b = body_.get()) b->setKinematic(false);
}

void ArrowProjectile::Start() { Projectile::Start(); }

void ArrowProjectile::Init(Vec2 velocityForce, float gravityScale) {
  Rigidbody2D* b = getComponent<Rigidbody2D>();
  // Looked up again, so Init does not rely on OnEnable having run first.
  body_ = b;
  if (!b) return;
  b->setGravityScale(gravityScale);
  b->setVelocity(velocityForce);
}

// The physics moves the arrow; the frame only looks at what it met.
void ArrowProjectile::Update() { Projectile::Update(); }

void ArrowProjectile::OnCollideTakeDamage(const RaycastHit2D& hit, ICanTakeDamage& victim) {
  if (isHit) return;
  isHit = true;
  victim.TakeDamage(INT_MAX, {0, 0}, Owner(), {hit.point.x, hit.point.y, 0});
  SoundManager::PlaySfx(soundHitEnemy, soundHitEnemyVolume);
  StartEnd(0);
}

void ArrowProjectile::OnCollideOther(const RaycastHit2D& hit) {
  if (isHit) return;
  isHit = true;
  SoundManager::PlaySfx(soundHitNothing, soundHitNothingVolume);
  // Stuck where it met the surface, not where this frame's step carried it.
  transform().setPosition({hit.point.x, hit.point.y, transform().position().z});
  // A later TakeDamage cannot shorten this wait, since StartEnd ignores every call after the
  // first.
  StartEnd(kStuckTime);
  if (parentToHitObject)
    if (GameObject* other = hit.gameObject()) gameObject()->setParent(other, true);
}

void ArrowProjectile::TakeDamage(float, Vec2, Vec2, GameObject*, Vec3) {
  isHit = true;
  StartEnd(kShotDownDelay);
}

void ArrowProjectile::TakeDamage(float, Vec2, Vec2, GameObject*, Vec2) {
  isHit = true;
  StartEnd(0);
}

void ArrowProjectile::StartEnd(float delay) {
  // One ending per flight: a second would spawn a second explosion. An inactive arrow starts none.
  if (ending_ || !gameObject()->activeInHierarchy()) return;
  ending_ = true;
  startCoroutine(EndCo(delay));
}

Coroutine ArrowProjectile::EndCo(float delay) {
  if (Rigidbody2D* b = body_.get()) {
    b->setVelocity({0, 0});
    b->setKinematic(true);
  }
  // destroyWhenContact skips the wait after being shot down as well as the one in a wall.
  if (!destroyWhenContact && delay > 0) co_await WaitForSeconds{delay};
  const Vec3 here = transform().position();
  if (GameObject* fx = DestroyEffect.get())
    if (GameObject* copy = SpawnSystemHelper::GetNextObject(fx, true)) copy->transform().setPosition({here.x, here.y, 0});
  if (GameObject* source = _grenade.get()) {
    GameObject* blast = Engine::instance().instantiate(*source, {here.x, here.y, 0}, Quat{});
    if (blast && !blast->activeSelf()) blast->setActive(true);
    // Delay 0 with the immediate flag makes the grenade explode inside this call, with the arrow's
    // damage and radius instead of the template's.
    if (auto* grenade = blast ? blast->getComponent<Grenade>() : nullptr)
      grenade->Init(0, explosionDamage, explosionRadius, true);
  }
  // Back out of whatever it rode on, so the pool gets it back free.
  gameObject()->setParent(nullptr, true);
  gameObject()->setActive(false);
}

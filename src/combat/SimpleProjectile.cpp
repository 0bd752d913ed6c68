#include "combat/SimpleProjectile.h"

#include <cmath>

#include "camera/CameraPlay.h"
#include "combat/Grenade.h"
#include "common/SpawnSystemHelper.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;

namespace {
constexpr float kArriveDistance = 0.1f;  // units: a chased target this close is dropped
// The camera shake of a player's dart hitting something: time s, speed, size.
constexpr float kHitShakeTime = 0.1f, kHitShakeSpeed = 60, kHitShakeSize = 1.5f;

bool canBeHomedOn(GameObject* o) {
  // Terrain, pick-ups and other shots are no targets: only things that can be hurt.
  return o && o->activeInHierarchy() && o->getComponent<ICanTakeDamage>() && !o->getComponent<Projectile>();
}
}  // namespace

void SimpleProjectile::PreloadEffects(int copies) const {
  PreloadEffect(DestroyEffect.get(), copies);
  // The power dart's explosive is a new copy each time (it removes itself when it blows).
}

void SimpleProjectile::OnEnable() {
  Projectile::OnEnable();
  isDetect = false;
  // Left set from the previous flight, this would make End return at once, and the reused dart
  // could no longer end.
  isDestroy = false;
  timeLiveCounter = timeToLive;
}

void SimpleProjectile::Update() {
  const float dt = Time::deltaTime();
  timeLiveCounter -= dt;
  if (timeLiveCounter <= 0) {
    End();
    return;
  }

  Transform& t = transform();
  if (isUseRadar && !isDetect) {
    // The circle sits one radius ahead: with radius 3 and direction (1, 0) it reaches from the
    // dart to 6 units in front.
    const Vec2 centre = Vec2(t.position()) + Direction() * radarRadius;
    for (Collider2D* c : Physics2D::OverlapCircleAll(centre, radarRadius, LayerCollision)) {
      GameObject* o = c->gameObject();
      if (o == gameObject() || !canBeHomedOn(o)) continue;
      // The first match wins, not the nearest. This frame still moves straight; the chase starts
      // with the next Update.
      isDetect = true;
      target = o;
      break;
    }
    const Vec2 d = Direction();
    t.translate(Vec3(d.x + InitialVelocity().x, d.y, 0) * (dt * Speed));
  } else if (GameObject* chased = target.get(); chased && chased->activeInHierarchy()) {
    const Vec2 here = t.position();
    const Vec2 there = chased->transform().position();
    const Vec2 delta = there - here;
    const float distance = delta.length();
    const float stepLength = Speed * dt;
    // Stops on the target instead of passing it: with a step of 0.2, a target 0.15 away is
    // reached, and one 1.0 away is approached by a fifth. At distance 0 this also avoids the
    // division.
    t.setPosition(distance <= stepLength ? Vec3(there.x, there.y, 0) : Vec3(here + delta * (stepLength / distance)));
    float angle = std::atan2(delta.y, delta.x) * kRad2Deg;
    if (angle < 0) angle += 360;
    t.setEulerAngles({0, 0, angle});
    // isDetect stays true, so unless a contact ends the dart first, the next Update finds no
    // target and ends it.
    if (Vec2::distance(t.position(), there) < kArriveDistance) target.reset();
  } else {
    if (isDetect) {
      // The target is gone (destroyed or switched off): the dart ends where it is.
      End();
      return;
    }
    t.translate(t.right() * (Speed * dt));
  }
  // Called after the move, so the line cast covers this frame's step.
  Projectile::Update();
}

void SimpleProjectile::OnCollideTakeDamage(const RaycastHit2D& hit, ICanTakeDamage& victim) {
  if (isDestroy) return;
  victim.TakeDamage(Damage, {0, 0}, Owner(), {hit.point.x, hit.point.y, 0});
  if (OwnedByPlayer()) CameraPlay::EarthQuakeShake(kHitShakeTime, kHitShakeSpeed, kHitShakeSize);
  SoundManager::PlaySfx(soundHitEnemy, soundHitEnemyVolume);
  End();
}

void SimpleProjectile::OnCollideOther(const RaycastHit2D& /*hit*/) {
  if (isDestroy) return;
  SoundManager::PlaySfx(soundHitNothing, soundHitNothingVolume);
  End();
}

void SimpleProjectile::TakeDamage(int /*damage*/, Vec2 /*force*/, GameObject* instigator, Vec3 /*hitPoint*/) {
  if (isDestroy) return;
  if (pointToGivePlayer != 0 && instigator) {
    // Another projectile passes itself as instigator, so the thrower is found through its Owner;
    // any other instigator earns no points.
    auto* shot = instigator->getComponent<Projectile>();
    GameObject* shooter = shot ? shot->Owner() : nullptr;
    if (shooter && shooter->getComponent<::Player>() && GameManager::Instance)
      GameManager::Instance->AddPoint(pointToGivePlayer);
  }
  SoundManager::PlaySfx(soundHitNothing, soundHitNothingVolume);
  End();
}

void SimpleProjectile::End() {
  if (isDestroy) return;
  // Set before the effects: if the explosive's blast reaches this dart, TakeDamage returns at once
  // instead of ending it again.
  isDestroy = true;
  const Vec3 here = transform().position();
  if (GameObject* fx = DestroyEffect.get())
    if (GameObject* copy = SpawnSystemHelper::GetNextObject(fx, true)) copy->transform().setPosition({here.x, here.y, 0});
  if (isPower) {
    if (GameObject* explosive = newBulletEffect.get()) {
      GameObject* blast = Engine::instance().instantiate(*explosive, {here.x, here.y, 0}, Quat{});
      if (blast && !blast->activeSelf()) blast->setActive(true);
      if (auto* grenade = blast ? blast->getComponent<Grenade>() : nullptr) grenade->DoExplosion();
    }
  }
  // Being inactive also makes ContactTarget skip the remaining hits of this frame's line.
  gameObject()->setActive(false);
}

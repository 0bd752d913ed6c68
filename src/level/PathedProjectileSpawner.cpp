#include "level/PathedProjectileSpawner.h"

#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "level/PathedProjectile.h"
#include "level/TrapEffects.h"

using namespace host;

void PathedProjectileSpawner::Awake() {
  if (points.size() >= 2) {
    mapDestination_ = {points.back().x, points.back().y, 0};
    hasMapDestination_ = true;
    points.clear();
  }
}

void PathedProjectileSpawner::Start() {
  lastShot_ = Time::time();
  if (!Projectile.get() || !Projectile.get()->getComponent<PathedProjectile>())
    Log::error("PathedProjectileSpawner on '" + gameObject()->path() +
               "': its Projectile is not a template with a PathedProjectile; the turret does not shoot");
}

Vec3 PathedProjectileSpawner::DestinationPoint() const {
  if (const GameObject* d = Destination.get()) return d->transform().position();
  if (hasMapDestination_) return mapDestination_;
  return transform().position();
}

void PathedProjectileSpawner::Update() {
  const GameManager* gm = GameManager::Instance.get();
  if (!gm || gm->State != GameState::Playing) return;
  if (Time::time() - lastShot_ < fireRate) return;
  lastShot_ = Time::time();
  GameObject* templ = Projectile.get();
  if (!templ || !templ->getComponent<PathedProjectile>()) return;
  const Vec3 at = transform().position();
  GameObject* shot = Engine::instance().instantiate(*templ, at, Quat{});
  shot->getComponent<PathedProjectile>()->Initalize(DestinationPoint(), speed);
  traps::ShowEffect(SpawnEffect.get(), at);
  SoundManager::PlaySfx(spawnSound, spawnSoundVolume);
}

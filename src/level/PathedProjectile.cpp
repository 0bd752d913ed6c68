#include "level/PathedProjectile.h"

#include "combat/Projectile.h"
#include "common/HitSource.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "host/core/Time.h"
#include "level/TrapEffects.h"
#include "player/Player.h"

using namespace host;

void PathedProjectile::Initalize(Vec3 destination, float speed) {
  destination_ = destination;
  speed_ = speed;
}

void PathedProjectile::Update() {
  if (dead_) return;
  Vec3 at = transform().position();
  const Vec3 to = destination_ - at;
  const float left = to.length(), step = speed_ * Time::deltaTime();
  at = left <= step ? destination_ : at + to * (step / left);
  transform().setPosition(at);
  const Vec3 d = destination_ - at;
  if (d.x * d.x + d.y * d.y + d.z * d.z <= 0.01f) Remove();
}

void PathedProjectile::Remove() {
  dead_ = true;
  traps::ShowEffect(DestroyEffect.get(), transform().position());
  Engine::instance().destroy(gameObject());
}

void PathedProjectile::TakeDamage(int, Vec2, GameObject* instigator, Vec3) {
  if (!canBeKill || dead_) return;
  Remove();
  SoundManager::PlaySfx(soundDestroy, soundDestroyVolume);
  if (pointToGivePlayer == 0) return;
  // A dart hands its owner as instigator and itself as the hit's source.
  const GameObject* dealer = HitSource::current() ? HitSource::current() : instigator;
  const auto* dart = dealer ? dealer->getComponent<Projectile>() : nullptr;
  GameManager* gm = GameManager::Instance.get();
  const Player* player = gm ? gm->Player.get() : nullptr;
  if (dart && player && dart->Owner() == player->gameObject()) gm->AddPoint(pointToGivePlayer);
}

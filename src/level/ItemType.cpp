#include "level/ItemType.h"

#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "host/core/Random.h"
#include "level/LevelObjects.h"
#include "player/Player.h"

using namespace host;

namespace {
// A thrown item is out of reach this long, so the hand that threw it does not catch it at once.
constexpr float kNotCollectableAfterThrow = 0.1f;  // seconds
}  // namespace

void ItemType::Init(bool useGravity, Vec2 pushForce) {
  gravity = useGravity;
  if (pushForce != Vec2{0, 0}) forceSpawn = pushForce;
}

void ItemType::Start() {
  Collider2D* shape = getComponent<Collider2D>();
  if (!gravity) {
    if (shape) shape->setTrigger(true);
    allowCollect = true;
    return;
  }
  if (!rig) rig = getComponent<Rigidbody2D>();
  if (!rig) rig = gameObject()->addComponent<Rigidbody2D>();
  Rigidbody2D* body = rig.get();
  body->setBodyType(RigidbodyType::Dynamic);
  body->setFreezeRotation(true);
  // With the default (-5, 5) the sideways bounds are 5 and -5, so the sign of x only swaps them;
  // the upward speed is exactly 5.
  body->setVelocity({Random::range(-forceSpawn.x, forceSpawn.x), forceSpawn.y});
  // Solid, so that it bounces and lands; the player's zone still finds it.
  if (shape) shape->setTrigger(false);
  startCoroutine(ThrownCo());
}

Coroutine ItemType::ThrownCo() {
  // Ends at the top of the flight, or at once if the body is gone.
  co_await WaitForSeconds{kNotCollectableAfterThrow};
  while (rig && rig->velocity().y > 0) co_await NextFrame{};
  allowCollect = true;
  co_await WaitForSeconds{timeLiveAfterSpawned};
  if (!isCollected) Engine::instance().destroy(gameObject());
}

void ItemType::Collect() {
  if (!allowCollect || isCollected) return;
  isCollected = true;
  GiveEffect();
  if (GameManager* gm = GameManager::Instance.get(); gm && scoreRewarded > 0)
    gm->AddPointAt(scoreRewarded, transform().position());
  SoundManager::PlaySfx(sound, soundVol);
  level::PlaceEffect(effect.get(), transform().position());
  Engine::instance().destroy(gameObject());
}

void ItemType::GiveEffect() {
  GameManager* gm = GameManager::Instance.get();
  Player* player = level::ScenePlayer();
  // Without a manager or player the reward is dropped, yet Collect still uses the item up. Coins
  // stop at the int limit: 10 added to a total 3 below it gives the limit.
  switch (itemType) {
    case Type::coin: GlobalValue::SavedCoins(level::SaturatingAdd(GlobalValue::SavedCoins(), amount)); break;
    case Type::dart:
      if (gm) gm->AddBullet(amount);
      break;
    case Type::hearth:
      if (player) player->GiveHealth(amount, gameObject());
      break;
    case Type::tripleDart:
      if (player) player->SetTripleDarts();
      break;
  }
}

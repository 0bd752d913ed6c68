#include "level/BrokenTreasure.h"

#include <vector>

#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "level/EnemySpawnItem.h"
#include "level/LevelObjects.h"
#include "player/Player.h"

using namespace host;

void BrokenTreasure::TakeDamage(int, Vec2, GameObject*, Vec3) {
  if (isWorked) return;
  isWorked = true;
  if (auto* drops = getComponent<EnemySpawnItem>()) drops->SpawnItem();
  if (GameManager* gm = GameManager::Instance.get(); gm && scoreRewarded > 0)
    gm->AddPointAt(scoreRewarded, transform().position());
  // The box and its hit box alike: a broken box is no longer solid, nor struck.
  std::vector<Collider2D*> shapes;
  gameObject()->getComponentsInChildren(shapes);
  for (Collider2D* shape : shapes) shape->setEnabled(false);
  SoundManager::PlaySfx(sound, volume);
  if (blockTyle == BlockTyle::ChangeSprite) {
    if (auto* picture = gameObject()->getComponentInChildren<SpriteRenderer>(); picture && !changeSprite.empty())
      picture->setSprite(changeSprite);
    return;
  }
  // A plain copy, not a pooled one: the pieces remove themselves when they have flown.
  if (GameObject* fx = destroyFX.get()) Engine::instance().instantiate(*fx, transform().position(), Quat{});
  Engine::instance().destroy(gameObject());
}

void BrokenTreasure::DestroyAndGivePlayerProp() {
  Player* player = level::ScenePlayer();
  TakeDamage(0, {0, 0}, player ? player->gameObject() : nullptr, {0, 0, 0});
}

void BrokenTreasure::BoxHit() {
  DestroyAndGivePlayerProp();
  if (Player* player = level::ScenePlayer()) player->velocity.y = 0;
}

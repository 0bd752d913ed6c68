#include "level/FireEvil.h"

#include <cmath>

#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "level/EnemySpawnItem.h"

using namespace host;

void FireEvil::Awake() {
  const float turn = transform().eulerAngles().y;
  direction_ = (std::fabs(turn) < 0.01f && !faceLeft) ? 1 : -1;
  // Drawn facing right; turned by its scale, the way the walking enemies turn. Set, not toggled,
  // so a copy of a spirit already turned faces the same way.
  Vec3 scale = transform().localScale();
  scale.x = std::fabs(scale.x) * float(direction_);
  transform().setLocalScale(scale);
  startPos_ = transform().position();
}

void FireEvil::OnEnable() {
  if (dead_) return;
  // Its life counts from when it is first seen, not from when the level was built: a spirit kept
  // hidden until the player comes near must still fly its whole time.
  if (removeAt_ < 0) removeAt_ = Time::time() + timeLive;
  const GameManager* gm = GameManager::Instance.get();
  if (gm && gm->State == GameState::Playing) SoundManager::PlaySfx(showUpSound);
}

void FireEvil::Update() {
  if (removeAt_ >= 0 && Time::time() >= removeAt_) {
    Engine::instance().destroy(gameObject());
    return;
  }
  if (dead_) return;
  transform().translate({speed * Time::deltaTime() * float(direction_), 0, 0});
}

void FireEvil::TakeDamage(int, Vec2, GameObject*, Vec3) {
  if (dead_) return;
  dead_ = true;
  transform().setPosition(startPos_);
  SoundManager::PlaySfx(deadSound);
  if (auto* drops = gameObject()->getComponent<EnemySpawnItem>()) drops->SpawnItem();
  std::vector<Collider2D*> shapes;
  gameObject()->getComponentsInChildren(shapes, true);
  for (Collider2D* c : shapes) c->setEnabled(false);
  std::vector<SpriteRenderer*> pictures;
  gameObject()->getComponentsInChildren(pictures, true);
  for (SpriteRenderer* s : pictures) s->setEnabled(false);
}

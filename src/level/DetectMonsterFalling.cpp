#include "level/DetectMonsterFalling.h"

#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"

using namespace host;

void DetectMonsterFalling::OnTriggerEnter2D(Collider2D* other) {
  const GameObject* o = other ? other->gameObject() : nullptr;
  if (!o || !o->compareTag("Player")) return;
  GameObject* monster = monsterIV.get();
  auto* body = monster ? monster->getComponent<Rigidbody2D>() : nullptr;
  if (!body) return;
  SoundManager::PlaySfx(soundShowUp);
  body->setBodyType(RigidbodyType::Dynamic);
  body->wakeUp();
}

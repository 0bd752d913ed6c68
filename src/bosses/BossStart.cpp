#include "bosses/BossStart.h"

#include "bosses/BossManager.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "player/Player.h"

void BossStart::OnTriggerEnter2D(host::Collider2D* other) {
  if (started_ || !other || !other->gameObject()->getComponentInParent<Player>()) return;
  started_ = true;
  BossManager* target = nullptr;
  if (!boss.empty()) {
    host::GameObject* o = host::Engine::instance().find(boss);
    target = o ? o->getComponent<BossManager>() : nullptr;
    if (!target) host::Log::warning("BossStart '" + gameObject()->name() + "': no boss named '" + boss + "'");
  } else {
    target = host::Engine::instance().findObjectOfType<BossManager>();
    if (!target) host::Log::warning("BossStart '" + gameObject()->name() + "': the level has no boss");
  }
  if (target) target->Play();
}

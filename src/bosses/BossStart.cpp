#include "bosses/BossStart.h"

#include "bosses/BossManager.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "level/LevelObjects.h"

void BossStart::OnTriggerEnter2D(host::Collider2D* other) {
  // The hero's body or its zone; its wider fields (the magnet's) do not count.
  if (started_ || !level::PlayerOf(other)) return;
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

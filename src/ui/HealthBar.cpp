#include "ui/HealthBar.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "host/core/Engine.h"
#include "player/Player.h"

void HealthBar::Start() {
  player = GameManager::Instance && GameManager::Instance->Player ? GameManager::Instance->Player.get()
                                                                   : host::Engine::instance().findObjectOfType<Player>();
}

void HealthBar::Update() {
  if (!forceGroundSprite) return;
  // A swapped-in character replaces the one found at start.
  if (!player && GameManager::Instance) player = GameManager::Instance->Player.get();
  const Player* p = player.get();
  // A hero without a maximum (0) shows an empty bar rather than dividing by zero.
  const float part = p && p->maxHealth > 0
                         ? std::clamp(static_cast<float>(p->Health()) / static_cast<float>(p->maxHealth), 0.0f, 1.0f)
                         : 0.0f;
  forceGroundSprite->transform().setLocalScale({part, 1, 1});
}

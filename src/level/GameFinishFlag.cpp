/*
 * Ends the level on the player's touch, provided a game manager exists and the level is not
 * already finished.
 */
#include "level/GameFinishFlag.h"

#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/components/Animation.h"
#include "host/core/Engine.h"
#include "level/LevelObjects.h"

namespace {
constexpr float kFlagVolume = 0.5f;
}

void GameFinishFlag::OnTriggerEnter2D(host::Collider2D* other) {
  GameManager* gm = GameManager::Instance.get();
  if (!gm || gm->State == GameState::Finish || !level::PlayerOf(other)) return;
  gm->GameFinish(0);
  if (auto* anim = gameObject()->getComponentInChildren<host::AnimatorComponent>()) anim->setBool("finish", true);
  SoundManager::PlaySfx(sound, kFlagVolume);
  // Destroys this component only; the object stays, so its animator can go on playing.
  host::Engine::instance().destroy(this);
}

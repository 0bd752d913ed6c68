/*
 * Forwards the flow's requests to the player component and the input mapping. An empty reference
 * is accepted throughout: actions do nothing, and queries give null or a zero vector.
 */
#include "flow/PlayerLink.h"

#include <vector>

#include "host/core/Engine.h"
#include "player/ControllerInput.h"
#include "player/Player.h"

namespace flow {

PlayerRef FindScenePlayer() { return host::Engine::instance().findObjectOfType<Player>(); }

PlayerRef FindPlayerIn(host::GameObject* root) {
  std::vector<Player*> found;
  if (root) root->getComponentsInChildren(found);
  return found.empty() ? PlayerRef{} : PlayerRef(found.front());
}

host::GameObject* PlayerObject(const PlayerRef& player) { return player ? player->gameObject() : nullptr; }

// A zero result can also be a real position, so test PlayerObject first where the difference
// matters, as MapReload::reload does.
host::Vec2 PlayerPosition(const PlayerRef& player) {
  return player ? host::Vec2(player->transform().position()) : host::Vec2{};
}

void PlayerKill(const PlayerRef& player) {
  if (player) player->Kill();
}
void PlayerRespawnAt(const PlayerRef& player, host::Vec2 checkpoint) {
  if (player) player->RespawnAt(checkpoint);
}
void PlayerGameFinish(const PlayerRef& player) {
  if (player) player->GameFinish();
}

void StopMoveInput() {
  if (ControllerInput* input = ControllerInput::Instance.get()) input->StopMove();
}

bool CarriesPlayer(const host::GameObject* object) { return object && object->getComponent<Player>() != nullptr; }

}  // namespace flow


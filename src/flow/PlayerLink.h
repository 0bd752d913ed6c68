#pragma once
// What the game flow asks of the player character and of the input mapping, in one place, so
// the flow's headers need not include the player's.
#include "host/core/GameObject.h"
#include "host/core/Math.h"

class Player;

namespace flow {

using PlayerRef = host::Ref<Player>;

// The one active player of the scene (none when there is no player).
PlayerRef FindScenePlayer();
// The first player inside a tree (a spawned character copy), or none.
PlayerRef FindPlayerIn(host::GameObject* root);
host::GameObject* PlayerObject(const PlayerRef& player);
host::Vec2 PlayerPosition(const PlayerRef& player);
void PlayerKill(const PlayerRef& player);
void PlayerRespawnAt(const PlayerRef& player, host::Vec2 checkpoint);
void PlayerGameFinish(const PlayerRef& player);
// ControllerInput.StopMove: the touch controls stop moving the player.
void StopMoveInput();

}  // namespace flow

namespace flow {
// Whether the object carries the player component.
bool CarriesPlayer(const host::GameObject* object);
}  // namespace flow

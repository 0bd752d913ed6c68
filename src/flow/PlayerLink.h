#pragma once
// What the game flow asks of the player character and of the input mapping. The player code is
// written alongside the flow; these calls reach whatever of it exists, and an operation the
// player does not offer yet writes one warning line naming it instead of doing nothing silently.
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
// Whether the object carries the player component (the tag "Player" until the player code exists).
bool CarriesPlayer(const host::GameObject* object);
}  // namespace flow

#pragma once
// The game manager's handle on the hero. The flow talks to it through IPlayer, so the flow's files
// need not include the player's; the folders above the player's, which know the Player class, get
// the Player itself from get() and ->.
#include "common/IPlayer.h"
#include "common/InterfaceRef.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"

class Player;

namespace flow {

class PlayerRef : public InterfaceRef<IPlayer> {
 public:
  using InterfaceRef<IPlayer>::InterfaceRef;

  // The one active player of the scene (none when there is no player).
  static PlayerRef FindInScene();
  // The first player inside a tree (a spawned character copy), or none.
  static PlayerRef FindIn(host::GameObject* root);
  // Whether the object carries the player component.
  static bool CarriedBy(const host::GameObject* object);

  template <class P = ::Player>
  P* get() const {
    return dynamic_cast<P*>(InterfaceRef::get());
  }
  template <class P = ::Player>
  P* operator->() const {
    return get<P>();
  }

  host::GameObject* object() const;
  host::Vec2 position() const;  // (0, 0) without a player
  // Each does nothing without a player.
  void Kill() const;
  void RespawnAt(host::Vec2 checkpoint) const;
  void GameFinish() const;
};

// The touch controls stop moving the player.
void StopMoveInput();

}  // namespace flow

#pragma once
// What the game flow asks of the hero (the player folder's Player): the flow finds it, kills it,
// brings it back at a checkpoint and ends its run at the finish, without including the player.
#include "common/InterfaceRef.h"
#include "host/core/Math.h"

class IPlayer {
 public:
  virtual ~IPlayer() = default;
  virtual void Kill() = 0;
  virtual void RespawnAt(host::Vec2 checkpoint) = 0;
  virtual void GameFinish() = 0;
};

// What the game flow and dialogs ask of the touch controls (the player folder's
// ControllerInput): let go of a held run direction. Set when the controls wake.
class IMoveInput {
 public:
  virtual ~IMoveInput() = default;
  static inline InterfaceRef<IMoveInput> Instance;
  virtual void StopMove() = 0;
};

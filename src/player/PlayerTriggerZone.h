#pragma once
// The player's trigger zone: a trigger box a little larger than the player's solid box, on a
// child object of its own layer ("Trigger"), so that pick-ups, checkpoints and zones reach the
// player whatever they are, even on layers that never meet the solid box. It hands every
// contact to the Player above it.
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class Player;

class PlayerTriggerZone : public host::Component {
 public:
  host::Ref<Player> player;  // the Player above this object if unset

  template <class V>
  void fields(V& v) {
    v("player", player);
  }

  void Awake() override;
  void OnTriggerEnter2D(host::Collider2D* other) override;
  void OnTriggerStay2D(host::Collider2D* other) override;
};

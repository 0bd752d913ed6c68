#pragma once
// Stand-in until the pick-ups are built (the real ItemType, with its kinds and effects, replaces
// this file): what the player needs of a generic pick-up, namely Collect, called on every frame
// its trigger zone stays on the item.
#include "host/core/Component.h"

class ItemType : public host::Component {
 public:
  virtual void Collect() {}
};

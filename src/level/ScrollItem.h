#pragma once
// Stand-in until the pick-ups are built (the real ScrollItem, a listener that fills its scroll
// slot, replaces this file): what the player needs of a scroll, namely Collect, called when the
// player's trigger zone meets it.
#include "host/core/Component.h"

class ScrollItem : public host::Component {
 public:
  virtual void Collect() {}
};

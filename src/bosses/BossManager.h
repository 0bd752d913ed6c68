#pragma once
// What the arena's trigger knows of a boss: Play starts its fight. The base does nothing.
#include "host/core/Component.h"

class BossManager : public host::Component {
 public:
  virtual void Play() {}
};

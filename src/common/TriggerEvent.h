#pragma once
// The base of the things the player sets off by touching them with its trigger zone: the player
// calls OnContactPlayer on any TriggerEvent it enters. The base itself does nothing.
#include "host/core/Component.h"

class TriggerEvent : public host::Component {
 public:
  virtual void OnContactPlayer() {}
};

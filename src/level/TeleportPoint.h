#pragma once
// One end of a teleport pair: the player entering it while playing is sent to the other end;
// another object with a simulated body is moved there at once.
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"

class Teleport;

class TeleportPoint : public host::Component {
 public:
  host::Ref<::Teleport> Teleport;  // its pair; the Teleport above this object if unset

  template <class V>
  void fields(V& v) {
    v("Teleport", Teleport);
  }

  void Awake() override;
  void OnTriggerEnter2D(host::Collider2D* other) override;
};

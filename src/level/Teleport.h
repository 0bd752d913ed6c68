#pragma once
// A teleport pair: stepping onto one end (a TeleportPoint) sends the player to the other. The
// point standing at `position1` sends to `position2`; every other point sends to `position1`.
// Other objects go through TeleportObj, which ignores the call that comes right after (the same
// object arriving at the far end).
#include <vector>

#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class Teleport : public host::Component {
 public:
  host::Ref<host::GameObject> position1, position2;  // the two end markers
  float teleportTimer = 1.2f;                         // seconds, handed to the player's teleport
  host::AudioClip sound;
  host::Ref<host::GameObject> lastObj;
  // Map data: the two ends in world units (a polyline of two points); when given, the markers
  // are moved there at start.
  std::vector<host::Vec2> points;

  template <class V>
  void fields(V& v) {
    v("position1", position1);
    v("position2", position2);
    v("teleportTimer", teleportTimer, host::FieldRange{0, 60});
    v("sound", sound);
    v("points", points);
  }

  void Awake() override;
  void TeleportPlayer(host::Vec2 currentPos);
  void TeleportObj(host::Vec2 currentPos, host::GameObject* obj);
  // Where an object entering at `currentPos` goes.
  host::Vec2 Destination(host::Vec2 currentPos) const;
};

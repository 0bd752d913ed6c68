#pragma once
// The hero's health bar: the fill object is scaled across by health / maximum health.
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class Player;

class HealthBar : public host::Component {
 public:
  host::Ref<host::GameObject> forceGroundSprite;  // the bar's fill
  host::Ref<::Player> player;                      // found at start

  template <class V>
  void fields(V& v) {
    v("forceGroundSprite", forceGroundSprite);
  }

  void Start() override;
  void Update() override;
};

#pragma once
// The level's own keyboard assignment, used when no persistent tuning object (DefaultValue) is
// running: a level played straight from the editor or a test map still has its keys. Key names
// are SDL's ("Left", "Space", "Left Ctrl", ...); an empty name leaves that action without a key.
// One per level scene; reachable as DefaultValueKeyboard::Instance.
#include <string>

#include "host/core/Component.h"

class DefaultValueKeyboard : public host::Component {
 public:
  static inline host::Ref<DefaultValueKeyboard> Instance;

  std::string keyMoveLeft;
  std::string keyMoveRight;
  std::string keyMoveDown;
  std::string keyJump;
  std::string keyMelee;
  std::string keyNormalBullet;
  std::string keyPowerBullet;
  std::string keyGod;
  std::string keyPause;
  std::string keyDogge;

  template <class V>
  void fields(V& v) {
    v("keyMoveLeft", keyMoveLeft);
    v("keyMoveRight", keyMoveRight);
    v("keyMoveDown", keyMoveDown);
    v("keyJump", keyJump);
    v("keyMelee", keyMelee);
    v("keyNormalBullet", keyNormalBullet);
    v("keyPowerBullet", keyPowerBullet);
    v("keyGod", keyGod);
    v("keyPause", keyPause);
    v("keyDogge", keyDogge);
  }

  void Awake() override;
  void OnDestroy() override;
};

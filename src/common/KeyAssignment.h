#pragma once
// The keyboard assignment of the player's ten actions, as SDL key names ("Left", "Space",
// "Left Ctrl", ...); an empty name leaves that action without a key. The defaults are the keys the
// game ships with. The persistent tuning object and a level's own keyboard table each carry one,
// its fields listed among their own (flat, "keyJump" beside the object's other fields).
#include <array>
#include <string>
#include <string_view>

struct KeyAssignment {
  static constexpr int kActions = 10;

  std::string keyMoveLeft = "A";
  std::string keyMoveRight = "D";
  std::string keyMoveDown = "S";
  std::string keyJump = "Space";
  std::string keyMelee = "J";
  std::string keyNormalBullet = "K";
  std::string keyPowerBullet = "L";
  std::string keyGod = "G";
  std::string keyPause = "Escape";
  std::string keyDogge = "Left Shift";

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

  // In the order of the player's actions: left, right, down, jump, melee, dart, power dart, god,
  // pause, dash.
  std::array<std::string_view, kActions> names() const {
    return {keyMoveLeft, keyMoveRight, keyMoveDown, keyJump,  keyMelee,
            keyNormalBullet, keyPowerBullet, keyGod, keyPause, keyDogge};
  }
  // Every action without a key.
  static KeyAssignment None() {
    KeyAssignment k;
    for (std::string* s : {&k.keyMoveLeft, &k.keyMoveRight, &k.keyMoveDown, &k.keyJump, &k.keyMelee,
                           &k.keyNormalBullet, &k.keyPowerBullet, &k.keyGod, &k.keyPause, &k.keyDogge})
      s->clear();
    return k;
  }
};

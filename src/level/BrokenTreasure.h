#pragma once
// The breakable box. Any hit breaks it, whatever the damage: a dart, a sword, a grenade, or the
// player's head from below (BoxHit, which also stops the jump). It drops the loot of its drop
// table, if it has one, plays its sound once, and is removed or left standing as a broken,
// no longer solid picture.
#include <string>

#include "common/ICanTakeDamage.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class BrokenTreasure : public host::Component, public ICanTakeDamage {
 public:
  enum class BlockTyle { Destroyable = 0, ChangeSprite = 1 };

  BlockTyle blockTyle = BlockTyle::Destroyable;
  std::string changeSprite;  // the broken box's picture
  host::Ref<host::GameObject> destroyFX;
  float volume = 0.6f;
  host::AudioClip sound;
  bool isWorked = false;
  int scoreRewarded = 0;  // points for breaking it

  template <class V>
  void fields(V& v) {
    v("blockTyle", blockTyle, host::FieldRange{0, 1});
    v("scoreRewarded", scoreRewarded, host::FieldRange{0, 1000000});
    v("changeSprite", changeSprite);
    v("destroyFX", destroyFX);
    v("volume", volume, host::FieldRange{0, 1});
    v("sound", sound);
    v("isWorked", isWorked);
  }
  static void operations(host::OpTable<BrokenTreasure>& t) {
    t("BoxHit", &BrokenTreasure::BoxHit);
    t("DestroyAndGivePlayerProp", &BrokenTreasure::DestroyAndGivePlayerProp);
  }

  void TakeDamage(int damage, host::Vec2 force, host::GameObject* instigator, host::Vec3 hitPoint) override;
  void DestroyAndGivePlayerProp();
  void BoxHit();
};

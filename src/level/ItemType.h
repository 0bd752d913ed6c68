#pragma once
// The generic pick-up: coins, dart bundles, hearts and the triple-dart token. A floating one lies
// in its trigger zone until taken; a thrown one (dropped by an enemy or a box) flies up with a
// random sideways speed, cannot be taken while it rises, and vanishes `timeLiveAfterSpawned`
// seconds after it became collectable. The player calls Collect while its zone touches the item.
#include "common/ICollectible.h"
#include "host/components/Audio.h"
#include "host/components/Physics2D.h"
#include "host/core/Component.h"
#include "host/core/Coroutine.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class ItemType : public host::Component, public ICollectible {
 public:
  enum class Type { coin = 0, dart = 1, hearth = 2, tripleDart = 3 };

  Type itemType = Type::coin;
  int amount = 1;
  int scoreRewarded = 0;  // points for taking it
  float soundVol = 0.8f;
  host::AudioClip sound;
  bool gravity = false;
  float timeLiveAfterSpawned = 6;  // seconds
  host::Vec2 forceSpawn{-5, 5};    // units/s: x the sideways range, y the upward speed
  host::Ref<host::GameObject> effect;
  host::Ref<host::Rigidbody2D> rig;
  bool isCollected = false;
  bool allowCollect = false;

  template <class V>
  void fields(V& v) {
    v("itemType", itemType, host::FieldRange{0, 3});
    v("amount", amount, host::FieldRange{0, 1000000});
    v("scoreRewarded", scoreRewarded, host::FieldRange{0, 1000000});
    v("soundVol", soundVol, host::FieldRange{0, 1});
    v("sound", sound);
    v("gravity", gravity);
    v("timeLiveAfterSpawned", timeLiveAfterSpawned, host::FieldRange{0, 3600});
    v("forceSpawn", forceSpawn);
    v("effect", effect);
    v("rig", rig);
    v("isCollected", isCollected);
    v("allowCollect", allowCollect);
  }
  static void operations(host::OpTable<ItemType>& t) { t("Collect", &ItemType::Collect); }

  // For whoever creates the item at run time, before its start: thrown or floating, and the
  // launch speed ((0, 0) keeps the item's own).
  void Init(bool useGravity, host::Vec2 pushForce);
  void Collect() override;

  void Start() override;

 private:
  host::Coroutine ThrownCo();
  void GiveEffect();
};

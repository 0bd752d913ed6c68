#pragma once
// One of the three hidden scrolls of a level. The first time it is found it pays coins and a
// life, counts towards the stored scrolls and marks itself taken for this level; in later plays
// it is gone at level start and its slot is shown filled. A scroll that appears after the level
// started (dropped from a box, woken with hidden obstacles) checks the mark when taken: a scroll
// taken before fills its slot silently and gives nothing.
#include "common/ICollectible.h"
#include "common/IListener.h"
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class ScrollItem : public host::Component, public IListener, public ICollectible {
 public:
  int ID = 1;  // 1 to 3: the slot in the level interface
  host::AudioClip sound;
  host::Ref<host::GameObject> effect;
  int giveLive = 1;
  int giveCoin = 100;
  bool isCollected = false;

  template <class V>
  void fields(V& v) {
    v("ID", ID, host::FieldRange{1, 3});
    v("sound", sound);
    v("effect", effect);
    v("giveLive", giveLive, host::FieldRange{0, 1000000});
    v("giveCoin", giveCoin, host::FieldRange{0, 1000000});
    v("isCollected", isCollected);
  }
  static void operations(host::OpTable<ScrollItem>& t) {
    t("Collect", &ScrollItem::Collect);
    t("IPlay", &ScrollItem::IPlay);
  }

  void Collect() override;
  bool CollectOnEnter() const override { return true; }
  void IPlay() override { CheckCollected(); }
  void CheckCollected();
};

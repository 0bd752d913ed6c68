#pragma once
// The in-level counters: score (seven digits), coins, darts with their capacity, lives, and the
// three scroll slots of the level. Menu_GUI::Instance while its scene lives.
#include <vector>

#include "host/components/Animation.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiText.h"


class Menu_GUI : public host::Component {
 public:
  static inline host::Ref<Menu_GUI> Instance;

  host::Ref<host::UiText> scoreText, bulletText, coinText, liveTxt;
  host::Ref<host::GameObject> scrollGroup;
  host::Ref<host::AnimatorComponent> scroll1Anim, scroll2Anim, scroll3Anim;
  // The slots' pictures, lit when the scroll is collected (for slots without an animation).
  std::vector<host::Ref<host::UiImage>> scrollIcons;
  bool isScroll1Collected = false, isScroll2Colltected = false, isScroll3Collected = false;
  bool firstPlay = true;

  template <class V>
  void fields(V& v) {
    v("scoreText", scoreText);
    v("bulletText", bulletText);
    v("coinText", coinText);
    v("liveTxt", liveTxt);
    v("scrollGroup", scrollGroup);
    v("scroll1Anim", scroll1Anim);
    v("scroll2Anim", scroll2Anim);
    v("scroll3Anim", scroll3Anim);
    v("scrollIcons", scrollIcons);
  }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Marks slot ID (1 to 3) collected: trigger "isCollected" without animation, "collect" with.
  void ScrollCollectAnim(int ID, bool noAnimation);

 private:
  void markSlot(int ID, const char* trigger);
  char buffer_[24] = {};
};

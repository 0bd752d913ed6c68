#pragma once
// The level-finished panel: the attempt count, then the reveal of the level's scrolls ever
// collected, one a second with its sound (a boss level shows its boss picture instead), then the
// button row.
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/ui/UiText.h"


class Menu_Gamefinish : public host::Component {
 public:
  host::Ref<host::GameObject> Buttons;  // the button row
  host::Ref<host::GameObject> Next;     // kept for the level data; the row holds the buttons
  host::Ref<host::GameObject> ScrollHolder, BossHolder;
  host::Ref<host::GameObject> scroll1, scroll2, scroll3;
  host::AudioClip soundScroll1, soundScroll2, soundScroll3;
  host::Ref<host::UiText> attemptTxt;
  host::Ref<host::UiText> scoreTxt;  // the level score the panel shows
  host::Ref<host::GameObject> assistMark;  // "ASSIST", shown when an assist was on

  template <class V>
  void fields(V& v) {
    v("Buttons", Buttons);
    v("Next", Next);
    v("ScrollHolder", ScrollHolder);
    v("BossHolder", BossHolder);
    v("scroll1", scroll1);
    v("scroll2", scroll2);
    v("scroll3", scroll3);
    v("soundScroll1", soundScroll1);
    v("soundScroll2", soundScroll2);
    v("soundScroll3", soundScroll3);
    v("attemptTxt", attemptTxt);
    v("scoreTxt", scoreTxt);
    v("assistMark", assistMark);
  }

  void Awake() override;
  void Start() override;

 private:
  host::Coroutine Reveal();
};

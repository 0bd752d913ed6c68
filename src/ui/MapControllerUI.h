#pragma once
// The world choice's pager of level blocks: the strip BlockLevel holds every block side by side,
// `step` interface units apart, and the pager shows one block at a time (currentPos, 0-based).
// A page turn runs behind the world view's black cover; the page dots and the two page buttons
// follow the shown block. One per main menu: MapControllerUI::Instance.
#include <vector>

#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/Coroutine.h"
#include "host/core/TypeInfo.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiImage.h"

class MapControllerUI : public host::Component {
 public:
  static inline host::Ref<MapControllerUI> Instance;

  host::Ref<host::RectTransform> BlockLevel;
  int howManyBlocks = 3;
  float step = 720;
  int levelPerBlock = 10;
  std::vector<host::Ref<host::UiImage>> Dots;
  float newPosX = 0;
  int currentPos = 0;
  host::AudioClip music;
  host::Ref<host::Button> btnNext, btnPre;
  bool allowPressButton = true;

  template <class V>
  void fields(V& v) {
    v("BlockLevel", BlockLevel);
    v("howManyBlocks", howManyBlocks, host::FieldRange{1, 1000});
    v("step", step, host::FieldRange{0, 100000});
    v("levelPerBlock", levelPerBlock, host::FieldRange{1, 1000});
    v("Dots", Dots);
    v("music", music);
    v("btnNext", btnNext);
    v("btnPre", btnPre);
    v("allowPressButton", allowPressButton);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Next();
  void Pre();
  void SetCurrentWorld(int world);
  void SetMapPosition();
  void UnlockAllLevels();

  static void operations(host::OpTable<MapControllerUI>& t);

 private:
  int blocks() const;
  float clampX(float x) const;
  host::Coroutine TurnPage();
  void updateDots();
};

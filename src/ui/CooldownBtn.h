#pragma once
// The dodge button: a press (or the dodge key) makes the player dodge, then the button rests for
// coolDown seconds of game time, its picture filling up again like a dial. The bought recharge
// upgrade ("doggeRecharge") takes its power off the cooldown, down to kMinCoolDown.
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/UiImage.h"
#include "player/KeyBindings.h"

class CooldownBtn : public host::Component {
 public:
  static constexpr float kMinCoolDown = 0.1f;  // s: the fill divides by the cooldown

  float coolDown = 3;        // s
  float reduceTime = 0;      // s, the recharge upgrade's power (run-time)
  float coolDownCounter = 0; // s left
  host::Ref<host::UiImage> image;
  host::Ref<host::Button> btn;
  host::Ref<host::CanvasGroup> canvasGroup;
  bool allowWork = true;
  bool canUse = true;
  float holdCounter = 0;  // kept for the level data

  template <class V>
  void fields(V& v) {
    v("coolDown", coolDown, host::FieldRange{0, 600});
    v("image", image);
    v("btn", btn);
    v("canvasGroup", canvasGroup);
    v("allowWork", allowWork);
    v("canUse", canUse);
  }

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void OnBtnPress();

  static void operations(host::OpTable<CooldownBtn>& t);

 private:
  KeyBindings keys_;
};

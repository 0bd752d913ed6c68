#pragma once
// The small health bar that floats over an enemy. It is invisible until the first hit, shows the
// health left for `showTime` seconds after each change and then fades out; at 0 it goes away.
#include "enemies/SpareSequences.h"
#include "host/components/Rendering.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class HealthBarEnemyNew : public host::Component {
 public:
  host::Ref<host::GameObject> healthBar;  // the node scaled along x by the health left
  float showTime = 1;                     // s shown after a change
  float hideSpeed = 0.5f;                 // s of fade-out
  host::Ref<host::SpriteRenderer> backgroundImage;
  host::Ref<host::SpriteRenderer> barImage;

  template <class V>
  void fields(V& v) {
    v("healthBar", healthBar);
    v("showTime", showTime, host::FieldRange{0, 3600});
    v("hideSpeed", hideSpeed, host::FieldRange{0, 3600});
    v("backgroundImage", backgroundImage);
    v("barImage", barImage);
  }
  static void operations(host::OpTable<HealthBarEnemyNew>& t) { t("HideBar", &HealthBarEnemyNew::HideBar); }

  void Awake() override;
  void LateUpdate() override;

  void Init(host::GameObject* target, host::Vec2 offset);
  // `value` is the share of health left, 0..1.
  void UpdateValue(float value);
  void HideBar();

  float value() const { return value_; }
  // The bar's current opacity (0 hidden, 1 shown).
  float alpha() const;

 private:
  host::Coroutine FadeCo();
  void SetAlpha(float a);
  host::Color backgroundColor_ = host::Color::white();
  host::Color barColor_ = host::Color::white();
  host::Ref<host::GameObject> target_;
  host::Vec2 offset_;
  float value_ = 1;
  host::CoroutineHandle fade_;
  SpareSequences spares_;
};

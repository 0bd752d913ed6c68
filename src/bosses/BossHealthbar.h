#pragma once
// The screen-wide boss bar of the level interface: the boss's portrait and a bar scaled across by
// the health left. Hidden until a boss's fight starts (Init); hidden again at 0.
#include <string>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/UiImage.h"

class BossHealthbar : public host::Component {
 public:
  static inline host::Ref<BossHealthbar> Instance;

  host::Ref<host::UiImage> bossIcon;              // the portrait
  host::Ref<host::GameObject> forceGroundSprite;  // the bar, scaled across
  float maxHealth = 1;
  host::Ref<host::CanvasGroup> canvasG;           // alpha 0: hidden

  template <class V>
  void fields(V& v) {
    v("bossIcon", bossIcon);
    v("forceGroundSprite", forceGroundSprite);
    v("canvasG", canvasG);
  }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Init(const std::string& icon, int maxHealth);
  void UpdateHealth(int current);

  // The bar's ratio; NaN while hidden.
  double shownRatio() const;

 private:
  host::CanvasGroup* group();
  float ratio_ = 1;
  bool shown_ = false;
};

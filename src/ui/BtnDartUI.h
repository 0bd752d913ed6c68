#pragma once
// The dart button: the stock with its capacity colour, and the refill of an empty stock, one dart
// every timeMakeNewDart seconds of game time (the picture fills like a dial meanwhile).
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiText.h"

class BtnDartUI : public host::Component {
 public:
  host::Ref<host::UiText> dartTxt;
  float timeMakeNewDart = 3;  // s per dart while the stock is empty
  float coolDownCounter = 0;  // s left for the next dart
  host::Ref<host::UiImage> image;
  bool isMaking = false;  // kept for the level data

  template <class V>
  void fields(V& v) {
    v("dartTxt", dartTxt);
    v("timeMakeNewDart", timeMakeNewDart, host::FieldRange{0, 600});
    v("image", image);
  }

  void Start() override;
  void Update() override;
  void OnBtnPress();

  static void operations(host::OpTable<BtnDartUI>& t);

 private:
  char digits_[12] = {};
};

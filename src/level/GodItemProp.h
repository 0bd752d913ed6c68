#pragma once
// The god-mode star: starts god mode at once, or (not `useImmediately`) adds charges to the
// stored god items that the level interface spends later.
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"

enum class GodmodeType { Kill = 0, Damage = 1 };

class GodItemProp : public host::Component {
 public:
  bool useImmediately = true;
  int numberAddIfNoUseImmediately = 3;
  host::AudioClip sound;
  bool isWorked = false;

  template <class V>
  void fields(V& v) {
    v("useImmediately", useImmediately);
    v("numberAddIfNoUseImmediately", numberAddIfNoUseImmediately, host::FieldRange{0, 1000000});
    v("sound", sound);
  }

  void OnTriggerEnter2D(host::Collider2D* other) override;
};

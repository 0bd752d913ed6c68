#pragma once
// The level's own keyboard assignment, used when no persistent tuning object (DefaultValue) is
// running: a level played straight from the editor or a test map still has its keys. Key names
// are SDL's ("Left", "Space", "Left Ctrl", ...); an empty name leaves that action without a key.
// One per level scene; reachable as DefaultValueKeyboard::Instance.
#include "common/KeyAssignment.h"
#include "host/core/Component.h"

class DefaultValueKeyboard : public host::Component {
 public:
  static inline host::Ref<DefaultValueKeyboard> Instance;

  KeyAssignment keys = KeyAssignment::None();  // only the keys the level names

  template <class V>
  void fields(V& v) {
    keys.fields(v);
  }

  void Awake() override;
  void OnDestroy() override;
};

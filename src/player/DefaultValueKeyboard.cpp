#include "player/DefaultValueKeyboard.h"

#include "flow/DefaultValue.h"
#include "host/core/Engine.h"

void DefaultValueKeyboard::Awake() {
  // The persistent assignment wins. Only this component goes: the object may carry others (the
  // level's input mapping, its interface) that the level still needs.
  if (DefaultValue::Instance) {
    host::Engine::instance().destroy(this);
    return;
  }
  Instance = this;
}

void DefaultValueKeyboard::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

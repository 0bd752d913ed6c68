#include "flow/DefaultValue.h"

#include "flow/GlobalValue.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"

void DefaultValue::Awake() {
  // The tuning object survives scene loads, so the scene that made it brings a second one each
  // time it loads again; the first one stays and later copies remove themselves.
  if (Instance && Instance.get() != this) {
    host::Engine::instance().destroy(gameObject());
    return;
  }
  Instance = this;
}

void DefaultValue::Start() {
  if (Instance.get() != this) return;
  GlobalValue::normalBulletLimited = normalBulletLimited;
  // Whatever scene starts first (the splash, a level started straight from the command line),
  // a new player's stock is set once, when the store has never had it.
  GlobalValue::SetDefaultValues();
  host::Engine::instance().dontDestroyOnLoad(gameObject());
}

void DefaultValue::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

#pragma once
// The main menu's help panel: hidden when the menu starts, shown and hidden by two buttons.
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class MainMenuHelper : public host::Component {
 public:
  static inline host::Ref<MainMenuHelper> Instance;
  host::Ref<host::GameObject> Helper;
  template <class V>
  void fields(V& v) {
    v("Helper", Helper);
  }

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance.get() == this) Instance.reset();
  }
  void Start() override { HideHelper(); }
  void ShowHelper() {
    if (Helper) Helper->setActive(true);
  }
  void HideHelper() {
    if (Helper) Helper->setActive(false);
  }

  static void operations(host::OpTable<MainMenuHelper>& t) {
    t("ShowHelper", &MainMenuHelper::ShowHelper);
    t("HideHelper", &MainMenuHelper::HideHelper);
  }
};

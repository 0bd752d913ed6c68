#pragma once
// The panel shown when the player cannot afford something: hidden when it
// starts, shown by a refused purchase, closed by its button.
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class NotEnoughCoins : public host::Component {
 public:
  static inline host::Ref<NotEnoughCoins> Instance;
  host::Ref<host::GameObject> Panel;

  template <class V>
  void fields(V& v) {
    v("Panel", Panel);
  }

  void Awake() override { Instance = this; }
  void Start() override {
    if (Panel) Panel->setActive(false);
  }
  void OnDestroy() override {
    if (Instance.get() == this) Instance.reset();
  }

  void ShowUp();
  void Close();
  bool IsShown() const { return Panel && Panel->activeInHierarchy(); }

  // Shows the scene's panel, when it has one.
  static void Show() {
    if (Instance) Instance->ShowUp();
  }

  static void operations(host::OpTable<NotEnoughCoins>& t) {
    t("ShowUp", &NotEnoughCoins::ShowUp);
    t("Close", &NotEnoughCoins::Close);
  }
};

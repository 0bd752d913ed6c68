#pragma once
// A world button of the world choice: locked (its Locked cover shown, the button unusable) until
// the stored "WorldReached" comes to its number; a press turns the pager to the world's block.
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class MainMenu_World : public host::Component {
 public:
  int worldNumber = 1;
  host::Ref<host::GameObject> Locked;
  template <class V>
  void fields(V& v) {
    v("worldNumber", worldNumber, host::FieldRange{1, 1000});
    v("Locked", Locked);
  }

  void Start() override;
  void Choose();
  bool locked() const { return locked_; }

  static void operations(host::OpTable<MainMenu_World>& t) { t("Choose", &MainMenu_World::Choose); }

 private:
  bool locked_ = false;
};

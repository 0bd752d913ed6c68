#pragma once
// A button that loads a named scene straight from the main menu (no level chosen).
#include <string>

#include "host/core/Component.h"
#include "host/core/TypeInfo.h"

class OpenScene : public host::Component {
 public:
  std::string sceneName = "scene name";
  template <class V>
  void fields(V& v) {
    v("sceneName", sceneName);
  }

  void Open();
  static void operations(host::OpTable<OpenScene>& t) { t("Open", &OpenScene::Open); }
};

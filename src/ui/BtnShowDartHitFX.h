#pragma once
// A simpler dart-tap button: the dart effect appears where the button was touched and the
// operation functionCall runs on targetScript a fixed time later.
#include <string>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class BtnShowDartHitFX : public host::Component {
 public:
  host::Ref<host::GameObject> dartFX;
  host::Ref<host::GameObject> targetScript;
  float timeCallFunction = 0.25f;  // s
  std::string functionCall = "Play";

  template <class V>
  void fields(V& v) {
    v("dartFX", dartFX);
    v("targetScript", targetScript);
    v("timeCallFunction", timeCallFunction, host::FieldRange{0, 60});
    v("functionCall", functionCall);
  }

  void Start() override;
  void OnDisable() override;
  void OnClick();
  void CallFunction();

  static void operations(host::OpTable<BtnShowDartHitFX>& t);
};

#pragma once
// The splash scene's controller: after `delay` seconds it loads `sceneLoad` in the background,
// its progress on the splash's own bar and text.
#include <memory>
#include <string>

#include "host/core/Component.h"
#include "host/core/Coroutine.h"
#include "host/data/SceneManager.h"
#include "host/ui/Slider.h"
#include "host/ui/UiText.h"

class FlashScene : public host::Component {
 public:
  std::string sceneLoad = "scene name";
  float delay = 2;
  host::Ref<host::Slider> slider;
  host::Ref<host::UiText> progressText;
  template <class V>
  void fields(V& v) {
    v("sceneLoad", sceneLoad);
    v("delay", delay, host::FieldRange{0, 60});
    v("slider", slider);
    v("progressText", progressText);
  }

  void Start() override;
  void Update() override;

 private:
  host::Coroutine LoadAfterDelay();
  std::shared_ptr<host::AsyncLoad> loading_;
  char progressBuffer_[8] = {};
};

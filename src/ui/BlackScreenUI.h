#pragma once
// A full-screen cover over the interface that fades in and out in game time (a pause holds it):
// before a story scene, around dialogs and boss entrances.
#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/UiImage.h"


class BlackScreenUI : public host::Component {
 public:
  static inline host::Ref<BlackScreenUI> instance;

  host::Ref<host::CanvasGroup> canvas;  // its opacity group
  host::Ref<host::UiImage> image;       // the cover

  template <class V>
  void fields(V& v) {
    v("canvas", canvas);
    v("image", image);
  }

  void Start() override;
  void OnDestroy() override;

  // Fades the cover in from clear to opaque over `timer` seconds (black, or the given colour).
  void Show(float timer);
  void Show(float timer, host::Color color);
  // Fades it out from opaque to clear.
  void Hide(float timer);
  // A menu panel opens: a white cover (a boss's finale flash) must not hide it, so it goes at
  // once. A black cover (the way into a story scene) stays.
  static void ClearWhiteCover();

  static void operations(host::OpTable<BlackScreenUI>& t);
};

#pragma once
// The key icon: "get" when the hero picks up the level's key, "got" while it is held, "use" when
// a gate takes it. The game manager tells it (Get, Used) when its key flag changes.
#include "host/components/Animation.h"
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"
#include "host/ui/UiImage.h"

class KeyUI : public host::Component {
 public:
  static inline host::Ref<KeyUI> Instance;

  host::Ref<host::AnimatorComponent> anim;  // bools "get", "got", trigger "use"
  host::Ref<host::UiImage> icon;            // lit while the key is held (for an icon without an animation)

  template <class V>
  void fields(V& v) {
    v("anim", anim);
    v("icon", icon);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void Get();
  void Used();

  static void operations(host::OpTable<KeyUI>& t);

 private:
  void light(bool held);
};

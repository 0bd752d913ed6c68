#pragma once
// Marks a panel whose buttons the keyboard and the gamepad can reach. While the topmost active
// scope on screen is this one, the interface module keeps a focus on one of its usable buttons,
// drawn as a frame around it: the arrows, the d-pad and Tab move it, Return, Space, pad A and pad
// Start press it, Escape and pad B go back (the cancel button, or the onCancel operations). A scope that comes
// to the front focuses firstSelected when that can be used, else its first usable button.
#include <vector>

#include "host/core/Fields.h"
#include "host/core/GameObject.h"
#include "host/ui/UiComponent.h"
#include "host/ui/UiEvents.h"

namespace host {

class FocusScope : public UiComponent {
 public:
  Ref<GameObject> firstSelected;  // the panel's main action
  Ref<GameObject> cancel;         // a button that "back" presses; none: onCancel runs instead
  std::vector<UiCall> onCancel;
  // False while a widget of the panel reads the keys itself (waiting for a key to bind).
  bool navigation = true;
  template <class V>
  void fields(V& v) {
    v("firstSelected", firstSelected);
    v("cancel", cancel);
    v("onCancel", onCancel);
    v("navigation", navigation);
  }

  FocusScope() : UiComponent(Kind::Other) {}
};

}  // namespace host

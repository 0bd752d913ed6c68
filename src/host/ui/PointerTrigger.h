#pragma once
// Operations named in data for each pointer event of its widget: how the on-screen touch controls
// are wired without code, e.g. a run button with onPointerEnter MoveRight and onPointerExit
// StopMove (a finger sliding onto it starts the run, sliding off stops it).
#include <vector>

#include "host/core/Fields.h"
#include "host/ui/UiComponent.h"
#include "host/ui/UiEvents.h"

namespace host {

class PointerTrigger : public UiComponent, public IPointerHandler {
 public:
  std::vector<UiCall> onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick;
  template <class V>
  void fields(V& v) {
    v("onPointerEnter", onPointerEnter);
    v("onPointerExit", onPointerExit);
    v("onPointerDown", onPointerDown);
    v("onPointerUp", onPointerUp);
    v("onPointerClick", onPointerClick);
  }

  PointerTrigger() : UiComponent(Kind::Other) {}
  void OnPointerEnter(const PointerEvent&) override { run(onPointerEnter); }
  void OnPointerExit(const PointerEvent&) override { run(onPointerExit); }
  void OnPointerDown(const PointerEvent&) override { run(onPointerDown); }
  void OnPointerUp(const PointerEvent&) override { run(onPointerUp); }
  void OnPointerClick(const PointerEvent&) override { run(onPointerClick); }

 private:
  void run(const std::vector<UiCall>& calls);
};

}  // namespace host

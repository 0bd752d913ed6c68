/*
 * Reads canvas scale and size from the current screen, and registers enabled canvases with the
 * interface module while one exists.
 */
#include "host/ui/Canvas.h"

#include "host/ui/UiLayout.h"
#include "host/ui/UiModule.h"

namespace host {

float Canvas::scaleFactor() { return ui::currentScreen().scale; }

Vec2 Canvas::size() {
  Rect c = ui::currentScreen().canvas;
  return {c.w, c.h};
}

void Canvas::OnEnable() {
  if (auto* m = UiModule::current()) m->add(this);
}

void Canvas::OnDisable() {
  if (auto* m = UiModule::current()) m->remove(this);
}

}  // namespace host

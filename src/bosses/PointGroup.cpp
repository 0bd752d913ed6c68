#include "bosses/PointGroup.h"

#include <string>

#include "host/core/Engine.h"

void PointGroup::Awake() {
  // A copy of a group brings its points along already.
  if (!gameObject()->children().empty()) return;
  int n = 0;
  for (const host::Vec2& p : points) {
    host::GameObject* child = host::Engine::instance().createObject("Point" + std::to_string(++n), gameObject());
    child->transform().setPosition({p.x, p.y, 0});
  }
}

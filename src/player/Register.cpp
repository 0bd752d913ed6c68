#include "player/Register.h"

#include <cmath>

#include "host/core/Engine.h"
#include "host/core/Trace.h"
#include "host/core/TypeInfo.h"
#include "player/Controller2D.h"
#include "player/Player.h"

void registerPlayerComponents() {
  host::registerComponent<Controller2D>();
  host::registerComponent<Player>();
}

namespace {
// The player being traced: kept while it lives and is active, looked up again otherwise.
Player* tracedPlayer() {
  static host::Ref<Player> current;
  Player* p = current.get();
  if (!p || !p->gameObject()->activeInHierarchy()) {
    p = host::Engine::instance().findObjectOfType<Player>();
    current = p;
  }
  return p;
}

template <class Read>
host::Trace::Column column(Read read) {
  return [read]() -> double {
    Player* p = tracedPlayer();
    return p ? read(*p) : std::nan("");
  };
}
}  // namespace

void registerPlayerTraceColumns() {
  using host::Trace;
  Trace::addColumn("x", column([](Player& p) { return double(p.transform().position().x); }));
  Trace::addColumn("y", column([](Player& p) { return double(p.transform().position().y); }));
  Trace::addColumn("vx", column([](Player& p) { return double(p.velocity.x); }));
  Trace::addColumn("vy", column([](Player& p) { return double(p.velocity.y); }));
  Trace::addColumn("grounded", column([](Player& p) { return p.isGrounded() ? 1.0 : 0.0; }));
  Trace::addColumn("facing", column([](Player& p) { return p.isFacingRight ? 1.0 : -1.0; }));
}

#include "player/Register.h"

#include <cmath>

#include "host/core/Engine.h"
#include "host/core/Time.h"
#include "host/core/Trace.h"
#include "host/core/TypeInfo.h"
#include "common/Controller2D.h"
#include "player/ControllerInput.h"
#include "player/DefaultValueKeyboard.h"
#include "player/GhostSprite.h"
#include "player/PassengerMovement.h"
#include "player/PlatformController.h"
#include "player/PlatformControllerNEW.h"
#include "player/Player.h"
#include "player/TouchButton.h"
#include "player/TouchControls.h"
#include "player/PlayerTriggerZone.h"

void registerPlayerComponents() {
  host::registerComponent<Controller2D>();
  host::registerComponent<Player>();
  host::registerComponent<GhostSprite>();
  host::registerComponent<PlayerTriggerZone>();
  host::registerComponent<ControllerInput>();
  host::registerComponent<DefaultValueKeyboard>();
  host::registerComponent<TouchButton>();
  host::registerComponent<TouchControls>();
  host::registerComponent<PlatformController>();
  host::registerComponent<PlatformControllerNEW>();
}

namespace {
// The player being traced: kept while it lives and is active, looked up again otherwise.
Player* tracedPlayer() {
  // Shared by the player columns and kept between samples, so the scene is searched only when the
  // cached player is gone or inactive. With no player to find, each column's sample searches
  // again.
  static host::Ref<Player> current;
  Player* p = current.get();
  if (!p || !p->gameObject()->activeInHierarchy()) {
    p = host::Engine::instance().findObjectOfType<Player>();
    current = p;
  }
  return p;
}

// Wraps a reader of Player into a column. The player is looked up at sampling time, not at
// registration, when none need exist yet.
template <class Read>
host::Trace::Column column(Read read) {
  return [read]() -> double {
    Player* p = tracedPlayer();
    // Not-a-number marks a missing player, which a 0 could not do: 0 is a valid position, speed or
    // flag.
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
  Trace::addColumn("wall", column([](Player& p) { return p.wallSliding ? 1.0 : 0.0; }));
  Trace::addColumn("dashing", column([](Player& p) { return p.isDogging() ? 1.0 : 0.0; }));
  Trace::addColumn("jumpsLeft", column([](Player& p) { return double(p.numberOfJumpLeft); }));
  Trace::addColumn("layer", column([](Player& p) { return double(p.gameObject()->layer()); }));
  Trace::addColumn("health", column([](Player& p) { return double(p.Health()); }));
  Trace::addColumn("blinking", column([](Player& p) { return p.isBlinking ? 1.0 : 0.0; }));
  Trace::addColumn("dead", column([](Player& p) { return p.isDead ? 1.0 : 0.0; }));
  Trace::addColumn("god", column([](Player& p) { return p.GodMode ? 1.0 : 0.0; }));
  // 1 in a frame in which a moving platform carried the player as a rider.
  Trace::addColumn("riding", [] { return PassengerCarrier::playerRiddenThisFrame() ? 1.0 : 0.0; });
  // The name of what hurt the player in this frame; empty in frames without a hit.
  Trace::addTextColumn("hurtBy", []() -> std::string_view {
    Player* p = tracedPlayer();
    return p && p->hurtFrame() == host::Time::frameCount() ? p->hurtBy() : std::string_view{};
  });
  // The touch controls: the held run direction (-1, 0, 1) and whether they are seen.
  Trace::addColumn("touchMove", [] {
    ControllerInput* c = ControllerInput::Instance.get();
    if (!c) return std::nan("");
    return c->isMovingRight ? 1.0 : (c->isMovingLeft ? -1.0 : 0.0);
  });
  Trace::addColumn("touchShown", [] {
    TouchControls* t = host::Engine::instance().findObjectOfType<TouchControls>();
    return t ? (t->shown() ? 1.0 : 0.0) : std::nan("");
  });
}

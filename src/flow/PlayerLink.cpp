#include "flow/PlayerLink.h"

#include <string>
#include <vector>

#include "host/core/Engine.h"
#include "host/core/Log.h"

#if __has_include("player/Player.h")
#include "player/Player.h"
#define FLOW_HAS_PLAYER 1
#endif
#if __has_include("player/ControllerInput.h")
#include "player/ControllerInput.h"
#define FLOW_HAS_CONTROLLER_INPUT 1
#endif

namespace flow {

namespace {
// Said once per operation and run, so a missing operation is visible without flooding the log.
[[maybe_unused]] void missing(const char* what, bool& said) {
  if (said) return;
  said = true;
  host::Log::warning(std::string("game flow: the player code offers no ") + what + " yet");
}
}  // namespace

#ifdef FLOW_HAS_PLAYER

PlayerRef FindScenePlayer() { return host::Engine::instance().findObjectOfType<Player>(); }

PlayerRef FindPlayerIn(host::GameObject* root) {
  std::vector<Player*> found;
  if (root) root->getComponentsInChildren(found);
  return found.empty() ? PlayerRef{} : PlayerRef(found.front());
}

host::GameObject* PlayerObject(const PlayerRef& player) { return player ? player->gameObject() : nullptr; }

host::Vec2 PlayerPosition(const PlayerRef& player) {
  return player ? host::Vec2(player->transform().position()) : host::Vec2{};
}

// Templates, so that an operation the player does not have yet is a quiet "no" instead of a
// compile error.
template <class P>
void kill(P* p) {
  if constexpr (requires { p->Kill(); }) {
    p->Kill();
  } else {
    static bool said = false;
    missing("Kill()", said);
  }
}
template <class P>
void respawnAt(P* p, host::Vec2 checkpoint) {
  if constexpr (requires { p->RespawnAt(checkpoint); }) {
    p->RespawnAt(checkpoint);
  } else {
    static bool said = false;
    missing("RespawnAt(position)", said);
  }
}
template <class P>
void gameFinish(P* p) {
  if constexpr (requires { p->GameFinish(); }) {
    p->GameFinish();
  } else {
    static bool said = false;
    missing("GameFinish()", said);
  }
}

void PlayerKill(const PlayerRef& player) {
  if (player) kill(player.get());
}
void PlayerRespawnAt(const PlayerRef& player, host::Vec2 checkpoint) {
  if (player) respawnAt(player.get(), checkpoint);
}
void PlayerGameFinish(const PlayerRef& player) {
  if (player) gameFinish(player.get());
}

#else

// No player class yet: a player reference is never set.
PlayerRef FindScenePlayer() { return {}; }
PlayerRef FindPlayerIn(host::GameObject*) { return {}; }
host::GameObject* PlayerObject(const PlayerRef&) { return nullptr; }
host::Vec2 PlayerPosition(const PlayerRef&) { return {}; }
void PlayerKill(const PlayerRef&) {}
void PlayerRespawnAt(const PlayerRef&, host::Vec2) {}
void PlayerGameFinish(const PlayerRef&) {}

#endif

#ifdef FLOW_HAS_CONTROLLER_INPUT
template <class C>
void stopMove(C* input) {
  if constexpr (requires { input->StopMove(); }) {
    input->StopMove();
  } else {
    static bool said = false;
    missing("ControllerInput::StopMove()", said);
  }
}
#endif

void StopMoveInput() {
#ifdef FLOW_HAS_CONTROLLER_INPUT
  if (ControllerInput* input = host::Engine::instance().findObjectOfType<ControllerInput>()) stopMove(input);
#endif
}

}  // namespace flow

namespace flow {
bool CarriesPlayer(const host::GameObject* object) {
  if (!object) return false;
#ifdef FLOW_HAS_PLAYER
  return object->getComponent<Player>() != nullptr;
#else
  return object->compareTag("Player");
#endif
}
}  // namespace flow

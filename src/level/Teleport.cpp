/*
 * Awake places the markers, then TeleportPlayer and TeleportObj both ask Destination for the far
 * end and keep the traveller's own z. The player's move is handed to the player with a timer,
 * while other objects move at once and are remembered in lastObj so that arriving does not send
 * them back.
 */
#include "level/Teleport.h"

#include "flow/SoundManager.h"
#include "host/core/Log.h"
#include "level/LevelObjects.h"
#include "player/Player.h"

using namespace host;

namespace {
// Two marker positions closer than this are the same point (positions come through float maths).
constexpr float kSamePoint = 0.01f;  // units
Vec2 at(const Ref<GameObject>& o) { return o ? Vec2(o->transform().position()) : Vec2{}; }
}  // namespace

void Teleport::Awake() {
  if (!position1 || !position2) {
    Log::error("Teleport '" + gameObject()->path() + "': position1 and position2 must both be set");
    return;
  }
  // Points past the second are ignored; with fewer than two the markers stay where they are.
  if (points.size() >= 2) {
    const float z = transform().position().z;
    position1->transform().setPosition({points[0].x, points[0].y, z});
    position2->transform().setPosition({points[1].x, points[1].y, z});
  }
}

Vec2 Teleport::Destination(Vec2 currentPos) const {
  const Vec2 d = currentPos - at(position1);
  // Squares are compared: 0.005 units off position1 gives 0.000025, below 0.0001, so it still
  // counts as position1.
  return d.x * d.x + d.y * d.y < kSamePoint * kSamePoint ? at(position2) : at(position1);
}

void Teleport::TeleportPlayer(Vec2 currentPos) {
  if (!position1 || !position2) return;
  SoundManager::PlaySfx(sound);
  if (Player* player = level::ScenePlayer()) {
    const Vec2 to = Destination(currentPos);
    player->Teleport({to.x, to.y, player->transform().position().z}, teleportTimer);
  }
}

void Teleport::TeleportObj(Vec2 currentPos, GameObject* obj) {
  if (!obj || !position1 || !position2) return;
  if (lastObj.get() == obj) {
    lastObj = nullptr;  // its arrival at the far end
    return;
  }
  lastObj = obj;
  SoundManager::PlaySfx(sound);
  const Vec2 to = Destination(currentPos);
  obj->transform().setPosition({to.x, to.y, obj->transform().position().z});
}

#include "flow/MapReload.h"

#include <cmath>
#include <utility>


#include "flow/GameManager.h"
#include "flow/PlayerLink.h"
#include "host/components/Keyboard.h"
#include "host/components/LevelMap.h"
#include "host/components/Physics2D.h"
#include "host/core/GameObject.h"
#include "host/core/Launch.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/Time.h"
#include "host/data/Resources.h"
#include "host/data/SceneManager.h"

namespace flow {
namespace fs = std::filesystem;

namespace {

// The hero's solid box is tested a little smaller than it is, so ground it merely touches (it
// stands on it, or leans on a wall) does not count as taking its place.
constexpr float kFreeMargin = 0.05f;  // units on each side

// Whether the hero's solid box fits at `feet` without overlapping the terrain of the new map.
// One-way planks do not count: the hero may stand inside one and drops out of it.
bool placeIsFree(host::GameObject& hero, host::Vec2 feet) {
  auto* box = hero.getComponent<host::BoxCollider2D>();
  if (!box) return true;
  host::Vec2 size = box->size() - host::Vec2{2 * kFreeMargin, 2 * kFreeMargin};
  if (size.x <= 0 || size.y <= 0) return true;
  const uint32_t solid = host::LayerMask::GetMask({"Ground", "Platform"});
  for (host::Collider2D* c : host::Physics2D::OverlapBoxAll(feet + box->offset(), size, 0, solid)) {
    if (c->isTrigger() || c->gameObject()->compareTag("Through")) continue;
    if (c->gameObject() == &hero) continue;
    return false;
  }
  return true;
}

// Whether solid ground lies anywhere under `feet`: a hero kept above none would fall for ever.
bool groundBelow(host::Vec2 feet) {
  const uint32_t ground = host::LayerMask::GetMask({"Ground", "Platform"});
  return static_cast<bool>(host::Physics2D::Raycast(feet + host::Vec2{0, kFreeMargin}, {0, -1}, INFINITY, ground));
}

}  // namespace

MapReload& MapReload::instance() {
  static MapReload r;
  return r;
}

void MapReload::reset() { *this = MapReload{}; }

void MapReload::watch(const std::string& mapFile) {
  key_ = host::Keyboard::id(kReloadKey);
  nextCheck_ = static_cast<float>(host::Time::unscaledTime()) + kCheckInterval;
  if (mapFile == mapArg_ && !file_.empty()) return;
  mapArg_ = mapFile;
  std::error_code ec;
  file_ = fs::is_regular_file(mapFile, ec) ? fs::path(mapFile) : fs::path(host::Resources::findFile(mapFile));
  stamp_ = file_.empty() ? fs::file_time_type{} : fs::last_write_time(file_, ec);
  if (!file_.empty())
    host::Log::info("reload: watching " + file_.string() + " (it is rebuilt when saved; " + kReloadKey + " rebuilds it now)");
}

bool MapReload::changedOnDisk() {
  const auto now = static_cast<float>(host::Time::unscaledTime());
  if (now < nextCheck_) return false;
  nextCheck_ = now + kCheckInterval;
  std::error_code ec;
  auto stamp = fs::last_write_time(file_, ec);
  if (ec || stamp == stamp_) return false;  // a file being replaced may be missing for a moment
  stamp_ = stamp;
  return true;
}

void MapReload::update() {
  if (file_.empty()) return;
  const bool asked = host::Keyboard::pressed(key_);
  if (changedOnDisk() || asked) reload();
}

void MapReload::reload() {
  // A map saved half-way or with a fault keeps the level as it is: the loader has said what is
  // wrong, and the next save is tried again. (A map with damaged ground would otherwise play with
  // the hero falling through it.)
  size_t problems = 0;
  host::GameObject* fresh = host::LevelMapBuilder::loadFaultlessTemplate(file_.string(), file_.stem().string(), problems);
  if (!fresh) {
    host::Log::error("reload: " + file_.string() + " could not be loaded (" + std::to_string(problems) + " problem" +
                     (problems == 1 ? "" : "s") + " above); the level plays on as it was");
    return;
  }
  host::Resources::putTemplate(mapArg_, fresh);
  keepPosition_.reset();
  keepCheckpoint_.reset();
  PlayerRef hero = PlayerRef::FindInScene();
  if (hero.object()) keepPosition_ = hero.position();
  if (GameManager* gm = GameManager::Instance.get()) keepCheckpoint_ = gm->currentCheckpoint;
  ++reloads_;
  host::Log::info("reload: " + file_.string() + " rebuilt (reload " + std::to_string(reloads_) + ")");
  host::SceneManager::loadScene(host::SceneManager::activeSceneName());
}

void MapReload::restorePlayer() {
  if (!keepPosition_) return;
  const host::Vec2 keep = *keepPosition_;
  keepPosition_.reset();
  PlayerRef hero = PlayerRef::FindInScene();
  host::GameObject* object = hero.object();
  if (!object) return;
  const std::optional<host::Vec2> checkpoint = std::exchange(keepCheckpoint_, std::nullopt);
  host::Vec2 to = keep;
  if (!placeIsFree(*object, keep) || !groundBelow(keep)) {
    // Back to the last checkpoint the hero reached (the map's start until it reached one), where
    // the new map leaves room for it.
    if (!checkpoint || !placeIsFree(*object, *checkpoint)) {
      host::Log::info("reload: the hero's place is taken in the new map; it starts at the map's start");
      return;
    }
    host::Log::info("reload: the hero's place is taken in the new map, or has no ground under it; it goes back to the last checkpoint");
    to = *checkpoint;
    if (GameManager* gm = GameManager::Instance.get()) gm->SaveCheckPoint(to);
  }
  host::Vec3 p = object->transform().position();
  object->transform().setPosition({to.x, to.y, p.z});
  if (auto* body = object->getComponent<host::Rigidbody2D>()) body->setVelocity({0, 0});
}

}  // namespace flow

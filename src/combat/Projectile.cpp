#include "combat/Projectile.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "combat/SimpleProjectile.h"
#include "common/HitSource.h"
#include "common/ICanTakeDamage.h"
#include "common/SpawnSystemHelper.h"
#include "flow/GameManager.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;

namespace {
constexpr float kRadarDelay = 0.3f;  // s of straight flight before a homing dart starts searching
// Hits sorted per frame; a dart's line of one frame rarely crosses more than two or three.
constexpr size_t kMaxContacts = 16;
}  // namespace

void Projectile::Awake() {
  templateSpeed_ = Speed;
  templateLayers_ = LayerCollision;
  originalSpeed = Speed;
}

void Projectile::OnEnable() { lastPosition = transform().position(); }

void Projectile::Start() { lastPosition = transform().position(); }

void Projectile::Initialize(GameObject* owner, Vec2 direction, Vec2 initialVelocity, bool powerBullet,
                            bool _isUseRadar, int damage, float speed) {
  isPower = powerBullet;
  if (damage >= 0) Damage = damage;
  // Back to the template first: a reflection or an earlier launch speed must not carry over.
  LayerCollision = templateLayers_;
  originalSpeed = templateSpeed_;
  if (speed > 0) {
    newSpeed = true;
    Speed = speed;
  } else {
    newSpeed = false;
    Speed = templateSpeed_;
  }
  const float angle = std::atan2(direction.y, direction.x) * kRad2Deg;
  transform().setEulerAngles({0, 0, angle});
  owner_ = owner;
  // A pooled copy may have homed on its last flight: it starts straight again.
  isUseRadar = false;
  isDetect = false;
  target.reset();
  radarAt_ = _isUseRadar ? static_cast<float>(Time::time()) + kRadarDelay : -1;
  // The first cast after a launch starts here, not where the copy's previous flight ended.
  lastPosition = transform().position();
  direction_ = direction;
  initialVelocity_ = initialVelocity;
  OnInitialized();
}

void Projectile::Update() { CheckContacts(); }

void Projectile::LateUpdate() { lastPosition = transform().position(); }

void Projectile::CheckContacts() {
  if (radarAt_ >= 0 && Time::time() >= radarAt_) {
    isUseRadar = true;
    radarAt_ = -1;
  }
  const Vec2 now = transform().position();
  auto hits = Physics2D::LinecastAll(lastPosition, now, QueryFilter2D(LayerCollision).excluding(gameObject()));
  if (hits.empty()) return;
  // The hit buffer is shared by every line cast; what a contact does may cast again.
  std::array<RaycastHit2D, kMaxContacts> copy;
  const size_t n = std::min(hits.size(), copy.size());
  std::copy_n(hits.begin(), n, copy.begin());
  ContactTarget({copy.data(), n});
}

void Projectile::ContactTarget(std::span<const RaycastHit2D> hits) {
  GameObject* self = gameObject();
  for (const RaycastHit2D& hit : hits) {
    // A projectile that ended (switched off) on an earlier hit of this line meets nothing more.
    if (!self->activeInHierarchy()) return;
    GameObject* other = hit.gameObject();
    if (!other) continue;
    if (auto* dart = other->getComponent<SimpleProjectile>(); dart && dart->Owner() == Owner()) {
      OnCollideOwner();
      continue;
    }
    if (auto* damageable = other->getComponent<ICanTakeDamage>()) {
      if (other->getComponent<Projectile>()) {
        // Two shots meeting: the other one is shot down (its own rules decide what that gives),
        // and this one ends as against a wall.
        damageable->TakeDamage(Damage, {0, 0}, self, {hit.point.x, hit.point.y, 0});
        OnCollideOther(hit);
      } else {
        HitSource::Scope by(self);  // the target may want to know it was this shot, not its owner
        OnCollideTakeDamage(hit, *damageable);
      }
      continue;
    }
    OnCollideOther(hit);
  }
}

bool Projectile::OwnedByPlayer() const {
  GameManager* gm = GameManager::Instance.get();
  ::Player* player = gm ? gm->Player.get() : nullptr;
  return player && Owner() == player->gameObject();
}

void Projectile::Preload(GameObject* projectileTemplate, int copies) {
  if (!projectileTemplate || copies <= 0 || !SpawnSystemHelper::Instance) return;
  PreloadEffect(projectileTemplate, copies);
  if (auto* p = projectileTemplate->getComponent<Projectile>()) p->PreloadEffects(copies);
}

void Projectile::PreloadEffect(GameObject* effectTemplate, int copies) {
  if (!effectTemplate || copies <= 0 || !SpawnSystemHelper::Instance) return;
  if (!SpawnSystemHelper::Instance->instantiatedObjects.contains(effectTemplate->instanceId()))
    SpawnSystemHelper::PreloadObject(effectTemplate, copies);
}

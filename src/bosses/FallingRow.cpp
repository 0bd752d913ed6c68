// The falling row and its spikes.
#include <algorithm>
#include <cmath>

#include "bosses/FallingProjectileBullet.h"
#include "bosses/FallingProjectileBulletBullet.h"
#include "bosses/ShotPool.h"
#include "camera/CameraFollow.h"
#include "common/HitSource.h"
#include "common/ICanTakeDamage.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;

// ------------------------------------------------------------------------------------ the row

void FallingProjectileBullet::Init(int _numberBulet, float _delay, float _speed, float _space) {
  numberBullet = std::clamp(_numberBulet, 0, kMaxBullets);
  delay = std::max(0.0f, _delay);
  speed = std::max(0.0f, _speed);
  space = std::max(0.0f, _space);
}

FallingProjectileBulletBullet* FallingProjectileBullet::bulletAt(int i) const {
  return i >= 0 && i < count_ ? bullets[static_cast<size_t>(i)].get() : nullptr;
}

void FallingProjectileBullet::OnEnable() {
  started_ = false;
  launched_ = false;
  count_ = 0;
}

void FallingProjectileBullet::StartUp() {
  started_ = true;
  Transform& t = transform();
  const int n = std::clamp(numberBullet, 0, kMaxBullets);
  t.translate(t.right() * (-space * static_cast<float>(n - 1) * 0.5f));
  const Vec3 first = t.position();
  for (int i = 0; i < n; ++i) {
    GameObject* copy = shotpool::take(bullet.get());
    auto* spike = copy ? copy->getComponent<FallingProjectileBulletBullet>() : nullptr;
    if (!spike) break;  // the template is missing from the pool: the row stays short
    copy->transform().setPosition(first + Vec3{space * static_cast<float>(i), 0, 0});
    copy->transform().setEulerAngles({0, 0, 0});
    copy->setActive(true);
    spike->Owner = gameObject();
    bullets[static_cast<size_t>(count_++)] = spike;
  }
  launchAt_ = static_cast<float>(Time::time()) + delay;
  if (count_ == 0) gameObject()->setActive(false);
}

void FallingProjectileBullet::Launch() {
  launched_ = true;
  for (int i = 0; i < count_; ++i)
    if (FallingProjectileBulletBullet* spike = bullets[static_cast<size_t>(i)].get();
        spike && spike->gameObject()->activeInHierarchy() && spike->Owner.get() == gameObject())
      spike->Action({0, -1}, speed, gameObject());
}

void FallingProjectileBullet::Update() {
  if (!started_) StartUp();
  if (!launched_ && started_ && Time::time() >= launchAt_) Launch();
}

void FallingProjectileBullet::BulletEnded() {
  for (int i = 0; i < count_; ++i) {
    FallingProjectileBulletBullet* spike = bullets[static_cast<size_t>(i)].get();
    // A spike still hanging or falling for this row keeps the row.
    if (spike && spike->gameObject()->activeInHierarchy() && spike->Owner.get() == gameObject()) return;
  }
  gameObject()->setActive(false);
}

// ---------------------------------------------------------------------------------- a spike

namespace {
constexpr int kMaxSpikeContacts = 16;
}  // namespace

Vec2 FallingProjectileBulletBullet::tip() const {
  const Transform& t = transform();
  return Vec2(t.position()) + Vec2(t.right()) * reach;
}

void FallingProjectileBulletBullet::OnEnable() {
  allowMoving = false;
  Owner.reset();
}

void FallingProjectileBulletBullet::Action(Vec2 _direction, float _speed, GameObject* owner) {
  speed = _speed;
  direction = _direction;
  Owner = owner;
  allowMoving = true;
  const float angle = std::atan2(_direction.y, _direction.x) * kRad2Deg;
  transform().setEulerAngles({0, 0, angle});
  lastTip_ = tip();
  endAt_ = static_cast<float>(Time::time()) + lifeTime;
}

void FallingProjectileBulletBullet::Update() {
  if (!allowMoving) return;
  if (Time::time() >= endAt_) {
    End(false);
    return;
  }
  Transform& t = transform();
  t.translate(t.right() * (speed * Time::deltaTime()));
  const Vec2 now = tip();
  auto hits = Physics2D::LinecastAll(lastTip_, now, targetLayer);
  lastTip_ = now;
  // The hits are nearest first; the spike ends at the first one that counts.
  const size_t n = std::min(hits.size(), static_cast<size_t>(kMaxSpikeContacts));
  for (size_t i = 0; i < n; ++i) {
    GameObject* other = hits[i].gameObject();
    if (!MetTarget(other)) continue;
    Hit(other);
    return;
  }
  if (CameraFollow* camera = CameraFollow::Instance.get(); camera && t.position().y < camera->limitDown) End(false);
}

bool FallingProjectileBulletBullet::MetTarget(GameObject* other) const {
  if (!other || other == gameObject() || !other->activeInHierarchy()) return false;
  // Spikes of one row pass through each other.
  if (auto* spike = other->getComponent<FallingProjectileBulletBullet>(); spike && spike->Owner.get() == Owner.get())
    return false;
  return true;
}

void FallingProjectileBulletBullet::Hit(GameObject* other) {
  SoundManager::PlaySfx(soundExplosion);
  if (auto* target = other->getComponent<ICanTakeDamage>()) {
    // Every target is told the player did it, the player too (as the attack always has).
    ::Player* p = shotpool::levelPlayer();
    HitSource::Scope by(gameObject());
    target->TakeDamage(damageToGive, {0, 0}, p ? p->gameObject() : nullptr, {0, 0, 0});
  }
  End(true);
}

void FallingProjectileBulletBullet::TakeDamage(int /*damage*/, Vec2 /*force*/, GameObject* /*instigator*/,
                                               Vec3 /*hitPoint*/) {
  // A hanging spike cannot be shot down.
  if (!allowMoving) return;
  End(true);
}

void FallingProjectileBulletBullet::End(bool blast) {
  if (!allowMoving) return;
  allowMoving = false;
  // A spike that only ran out of time or fell out of the level leaves no blast.
  if (blast) shotpool::placeEffect(ExplosionFX.get(), transform().position());
  GameObject* row = Owner.get();
  gameObject()->setActive(false);
  if (auto* r = row ? row->getComponent<FallingProjectileBullet>() : nullptr) r->BulletEnded();
}

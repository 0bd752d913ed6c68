#include "bosses/Boss_SuperAttackFlame.h"

#include <algorithm>

#include "bosses/ShotPool.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Project.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;

namespace {
constexpr Vec2 kFlameRayStart{0, 1};  // units above the player's feet
constexpr float kFlameRayLength = 10;

ParticleSystem* particlesOf(const Ref<GameObject>& o) {
  GameObject* g = o.get();
  return g ? g->getComponent<ParticleSystem>() : nullptr;
}
}  // namespace

void Boss_SuperAttackFlame::operations(OpTable<Boss_SuperAttackFlame>& t) {
  t("TurnOn", &Boss_SuperAttackFlame::TurnOn);
  t("TurnOff", &Boss_SuperAttackFlame::TurnOff);
}

const std::vector<Ref<GameObject>>& Boss_SuperAttackFlame::chosen() const {
  switch (effectChoose) {
    case EffectType::Effect2: return FX2;
    case EffectType::Effect3: return FX3;
    default: return FX1;
  }
}

BoxCollider2D* Boss_SuperAttackFlame::area() const {
  for (const auto& c : gameObject()->components())
    if (auto* box = dynamic_cast<BoxCollider2D*>(c.get()); box && box->isTrigger()) return box;
  return nullptr;
}

void Boss_SuperAttackFlame::OnEnable() {
  phase_ = Phase::Starting;
  hitPlayer = false;
}

void Boss_SuperAttackFlame::StartUp() {
  for (const auto* set : {&FX1, &FX2, &FX3})
    for (const Ref<GameObject>& fx : *set)
      if (GameObject* g = fx.get()) g->setActive(false);
  if (BoxCollider2D* box = area()) box->setEnabled(false);
  if (GameObject* smoke = beginParticSys.get()) smoke->setActive(true);

  ::Player* p = shotpool::levelPlayer();
  const float now = static_cast<float>(Time::time());
  if (p) {
    const Vec2 from = Vec2(p->transform().position()) + kFlameRayStart;
    if (RaycastHit2D hit = Physics2D::Raycast(from, {0, -1}, kFlameRayLength, layerGround)) {
      transform().setPosition({hit.point.x, hit.point.y, 0});
      phase_ = Phase::Waiting;
      nextAt_ = now + timeOn;
      return;
    }
  }
  // Nothing under the player: the flame never erupts. It goes when it would have been spent.
  phase_ = Phase::Dormant;
  nextAt_ = now + 2 * timeOn;
}

void Boss_SuperAttackFlame::TurnOn() {
  phase_ = Phase::Burning;
  if (BoxCollider2D* box = area(); box && !hitPlayer) box->setEnabled(true);
  for (const Ref<GameObject>& fx : chosen()) {
    if (GameObject* g = fx.get()) g->setActive(true);
    if (ParticleSystem* ps = particlesOf(fx)) ps->play();
  }
  SoundManager::PlaySfx(sound);
  nextAt_ = static_cast<float>(Time::time()) + timeOn;
}

void Boss_SuperAttackFlame::TurnOff() {
  phase_ = Phase::Spent;
  float longest = 0;
  for (const Ref<GameObject>& fx : chosen())
    if (ParticleSystem* ps = particlesOf(fx)) {
      ps->stop();
      longest = std::max(longest, ps->life);
    }
  if (ParticleSystem* smoke = particlesOf(beginParticSys)) smoke->stop();
  if (BoxCollider2D* box = area()) box->setEnabled(false);
  if (GameObject* smoke = beginParticSys.get()) smoke->setActive(false);
  // Gone once the last particle has faded.
  nextAt_ = static_cast<float>(Time::time()) + longest;
}

void Boss_SuperAttackFlame::Update() {
  if (phase_ == Phase::Starting) StartUp();
  if (Time::time() < nextAt_) return;
  switch (phase_) {
    case Phase::Waiting: TurnOn(); break;
    case Phase::Burning: TurnOff(); break;
    case Phase::Dormant:
    case Phase::Spent: gameObject()->setActive(false); break;
    case Phase::Starting: break;
  }
}

void Boss_SuperAttackFlame::OnTriggerEnter2D(Collider2D* other) {
  if (phase_ != Phase::Burning || hitPlayer || !other) return;
  ::Player* p = other->gameObject()->getComponent<::Player>();
  if (!p) return;
  // A player in a hiding place is out of the flame's reach.
  const int hidingZone = LayerMask::NameToLayer("HidingZone");
  if (hidingZone >= 0 && p->gameObject()->layer() == hidingZone) return;
  p->TakeDamage(damage, {0, 0}, gameObject(), {0, 0, 0});
  hitPlayer = true;
  if (BoxCollider2D* box = area()) box->setEnabled(false);
}

#include "combat/MeleeAttack.h"

#include <algorithm>
#include <array>

#include "camera/CameraPlay.h"
#include "combat/Projectile.h"
#include "common/ICanTakeDamage.h"
#include "common/SpawnSystemHelper.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;

namespace {
constexpr int kHitEffectCopies = 4;
constexpr size_t kMaxStruck = 32;  // objects one blow can strike

::Player* playerOf(const Component& c) {
  // A Player on the same object comes first, then the one GameManager knows. Callers must expect
  // null when neither exists.
  if (auto* p = c.gameObject()->getComponent<::Player>()) return p;
  GameManager* gm = GameManager::Instance.get();
  return gm ? gm->Player.get() : nullptr;
}
}  // namespace

void MeleeAttack::operations(OpTable<MeleeAttack>& t) {
  t("Attack", &MeleeAttack::Attack);
  t("Check4Hit", &MeleeAttack::Check4Hit);
  t("PlaySoundAttack", &MeleeAttack::PlaySoundAttack);
  t("ComboEnd", &MeleeAttack::ComboEnd);
}

void MeleeAttack::Start() {
  currentCombo = 0;
  // Read once here and cut to a whole number, so 7.9 adds 7.
  extraDamage = static_cast<int>(GlobalValue::UpgradeItemPower("sword"));
  Projectile::PreloadEffect(hitEffect.get(), kHitEffectCopies);
}

void MeleeAttack::Update() {
  if (timer > 0) {
    timer -= Time::deltaTime();
    // The step's animation should have closed the combo by now; something cut it short.
    if (timer <= 0 && currentCombo > 0) ComboEnd();
  }
  if (currentCombo == 0) {
    // Followed between combos too, so that blinking already under way when a combo starts is not
    // taken for a new hurt.
    if (const ::Player* p = playerOf(*this)) wasBlinking_ = p->isBlinking;
    return;
  }
  const ::Player* p = playerOf(*this);
  if (!p) return;
  // Only the change from not blinking to blinking counts; otherwise one hurt would end every combo
  // started while it lasts.
  const bool hurt = p->isBlinking && !wasBlinking_;
  wasBlinking_ = p->isBlinking;
  if (hurt || p->isDead || p->wallSliding || p->isDogging()) ComboEnd();
}

void MeleeAttack::OnDisable() {
  currentCombo = 0;
  timer = 0;
}

void MeleeAttack::Attack() {
  const int next = currentCombo + 1;
  // With combo at 2, presses give steps 1 and 2; a third returns here and does not extend the
  // timer.
  if (next > combo) return;  // at the last step until ComboEnd
  currentCombo = std::clamp(next, 1, std::max(combo, 1));
  // Added to what is left: a second press 0.2 s after the first, with comboTime 0.5, leaves 0.3 +
  // 0.5 = 0.8 s.
  timer += comboTime;
}

void MeleeAttack::Check4Hit() {
  const Vec2 centre = MeleePoint ? Vec2(MeleePoint->transform().position()) : Vec2(transform().position());
  const QueryFilter2D others = QueryFilter2D(CollisionMask).excluding(gameObject());
  auto found = Physics2D::CircleCastAll(centre, areaSize, {0, 0}, 0, others);
  // Copied: hurting a target may run queries of its own.
  std::array<RaycastHit2D, kMaxStruck> hits;
  const size_t n = std::min(found.size(), hits.size());
  std::copy_n(found.begin(), n, hits.begin());

  // One blow strikes each object once, however many colliders it has in the circle.
  std::array<GameObject*, kMaxStruck> struck{};
  size_t struckCount = 0;
  const uint32_t enemies = GameManager::Instance ? uint32_t(GameManager::Instance->enemyLayer) : 0u;
  for (size_t i = 0; i < n; ++i) {
    GameObject* o = hits[i].gameObject();
    auto* target = o->getComponent<ICanTakeDamage>();
    if (!target) continue;
    if (std::find(struck.begin(), struck.begin() + struckCount, o) != struck.begin() + struckCount) continue;
    struck[struckCount++] = o;

    auto* shot = o->getComponent<Projectile>();
    if (shot && shot->Owner() == gameObject()) continue;  // the striker's own darts fly on
    if (shot) {
      // Turned back the way it came, and now dangerous to enemies.
      shot->Speed = -shot->Speed;
      shot->LayerCollision = shot->LayerCollision | enemies;
    } else {
      target->TakeDamage(damageToGive + extraDamage, pushObject, gameObject(), {0, 0, 0});
    }
    if (playEarthQuakeOnHit) CameraPlay::EarthQuakeShake(_eqTime, _eqSpeed, _eqSize);
    SoundManager::PlaySfx(soundHit);
    if (GameObject* fx = hitEffect.get())
      if (GameObject* copy = SpawnSystemHelper::GetNextObject(fx, true))
        copy->transform().setPosition({hits[i].point.x, hits[i].point.y, 0});
    if (!multiDamage) break;
  }
}

void MeleeAttack::PlaySoundAttack(int step) {
  if (step == 1) SoundManager::PlaySfx(soundCombo1);
  else if (step == 2) SoundManager::PlaySfx(soundCombo2);
}

// Clearing timer as well keeps Update from ending the same combo a second time.
void MeleeAttack::ComboEnd() {
  currentCombo = 0;
  timer = 0;
  if (::Player* p = playerOf(*this))
    if (p->anim) p->anim->setInteger("combo_", 0);
}

// ------------------------------------------------------------------------ animation events

void MeleeAnimationEvents::operations(OpTable<MeleeAnimationEvents>& t) {
  t("Check4Hit", &MeleeAnimationEvents::Check4Hit);
  t("PlaySoundAttack", &MeleeAnimationEvents::PlaySoundAttack);
  t("ComboEnd", &MeleeAnimationEvents::ComboEnd);
}

MeleeAttack* MeleeAnimationEvents::melee() const { return gameObject()->getComponentInParent<MeleeAttack>(); }

void MeleeAnimationEvents::Check4Hit() {
  if (MeleeAttack* m = melee()) m->Check4Hit();
}
void MeleeAnimationEvents::PlaySoundAttack(int step) {
  if (MeleeAttack* m = melee()) m->PlaySoundAttack(step);
}
void MeleeAnimationEvents::ComboEnd() {
  if (MeleeAttack* m = melee()) m->ComboEnd();
}

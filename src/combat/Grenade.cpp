#include "combat/Grenade.h"

#include <algorithm>

#include "common/ICanTakeDamage.h"
#include "common/SpawnSystemHelper.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "host/core/Time.h"

using namespace host;

namespace {
constexpr float kGroundSearch = 100;   // units: how far below the blast its effects look for ground
constexpr float kTickingSpeedUp = 3;   // the ticking animation approaches this many times normal
}  // namespace

void Grenade::Start() { anim_ = gameObject()->getComponentInChildren<AnimatorComponent>(); }

// Negative delays and radii become 0; a radius of 0 still shows effects and sound but hurts
// nobody.
void Grenade::Init(float _delayBlowOnGrounded, int _damage, float _radius, bool blowImmediately) {
  delayBlowOnGrounded = std::max(_delayBlowOnGrounded, 0.0f);
  makeDamage = _damage;
  radius = std::max(_radius, 0.0f);
  if (blowImmediately) DoExplosion();
}

void Grenade::OnCollisionEnter2D(const Collision2D& collision) {
  if (isBlowingUp_ || exploded_) return;
  if (GameObject* thrower = thrower_.get())
    for (GameObject* o = collision.gameObject(); o; o = o->parent())
      if (o == thrower) return;
  isBlowingUp_ = true;
  if (delayBlowOnGrounded <= 0) {
    DoExplosion();
    return;
  }
  startCoroutine(CountDown());
}

Coroutine Grenade::CountDown() {
  float counter = 0;
  while (counter < delayBlowOnGrounded) {
    if (AnimatorComponent* a = anim_.get()) {
      const float dt = Time::deltaTime();
      // Eases towards the target speed: from 1 with a 0.02 s frame, 1 + 2 * 0.04 gives 1.08. The
      // cap at 1 stops a frame longer than half a second from overshooting.
      a->setSpeed(a->speed + (kTickingSpeedUp - a->speed) * std::min(2 * dt, 1.0f));
    }
    counter += Time::deltaTime();
    co_await NextFrame{};
  }
  DoExplosion();
}

void Grenade::DoExplosion() {
  // The blast happens once, however many paths ask for it in the same frame.
  if (exploded_) return;
  // Set before anyone is hurt, so a victim's reaction that leads back here finds the blast already
  // done.
  exploded_ = true;
  GameObject* self = gameObject();
  const Vec2 here = transform().position();

  if (radius > 0) {
    // Copied: what a victim does when hurt may run queries of its own.
    auto found = Physics2D::OverlapCircleAll(here, radius, collisionLayer);
    Collider2D* victims[64];
    // At most 64 colliders are handled; those beyond that are left out of the blast.
    const size_t n = std::min(found.size(), std::size(victims));
    std::copy_n(found.begin(), n, victims);
    for (size_t i = 0; i < n; ++i) {
      GameObject* o = victims[i]->gameObject();
      if (!o || o == self) continue;
      if (auto* target = o->getComponent<ICanTakeDamage>()) target->TakeDamage(makeDamage, {0, 0}, self, {0, 0, 0});
    }
  }

  // Without a game manager the mask is 0, the ground search is skipped and the effects appear at
  // the blast itself.
  const uint32_t ground = GameManager::Instance ? uint32_t(GameManager::Instance->groundLayer) : 0u;
  for (const auto& fx : DestroyFX) {
    GameObject* source = fx.get();
    if (!source) continue;
    Vec2 at = here;
    if (ground)
      if (RaycastHit2D hit = Physics2D::Raycast(here, {0, -1}, kGroundSearch, ground)) at = hit.point;
    if (GameObject* copy = SpawnSystemHelper::GetNextObject(source, true)) copy->transform().setPosition({at.x, at.y, 0});
  }

  SoundManager::PlaySfx(soundDestroy);
  Engine::instance().destroy(self);
}

// Keeps a late call to DoExplosion from setting off a blast during or after destruction.
void Grenade::OnDestroy() { exploded_ = true; }

#include "enemies/EnemyThrowAttack.h"

#include <cmath>

#include "combat/Grenade.h"
#include "common/SpawnSystemHelper.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Time.h"

using namespace host;

namespace {
constexpr int kPooledFireFX = 3;
}

void EnemyThrowAttack::Start() {
  SpawnSystemHelper::EnsurePreloaded(fireFX.get(), kPooledFireFX);
  // A grenade places its blast effects from the pool.
  if (GameObject* templ = _Grenade.get())
    if (auto* grenade = templ->getComponent<Grenade>())
      for (const auto& fx : grenade->DestroyFX) SpawnSystemHelper::EnsurePreloaded(fx.get(), kPooledFireFX);
}

bool EnemyThrowAttack::AllowAction() {
  if (!_Grenade) {
    if (!reportedMissing_) {
      reportedMissing_ = true;
      Log::error("EnemyThrowAttack on '" + gameObject()->path() + "': no grenade template (_Grenade); it will not throw");
    }
    return false;
  }
  // With throwRate 0.5 and a stamp at 2.0, the next throw is allowed only after 2.5.
  return Time::time() - lastShoot > throwRate;
}

bool EnemyThrowAttack::CheckPlayer() const {
  if (throwAction == ThrowAction::ThrowAuto) return true;
  GameObject* c = checkPoint.get();
  const Vec2 at = c ? c->transform().position() : transform().position();
  return static_cast<bool>(Physics2D::CircleCast(at, radiusDetectPlayer, {1, 0}, 0, targetPlayer));
}

void EnemyThrowAttack::Action() {
  if (_Grenade) lastShoot = static_cast<float>(Time::time());
}

void EnemyThrowAttack::Throw(bool isFacingRight) {
  GameObject* templ = _Grenade.get();
  if (!templ) return;
  GameObject* from = throwPosition.get();
  const Vec3 at = from ? from->transform().position() : transform().position();
  // Made already turned to the throw angle, so its body starts out along it and the push below
  // goes that way.
  GameObject* g = Engine::instance().instantiate(*templ, at, Quat::euler({0, 0, ThrowAngle(isFacingRight)}));
  lastGrenade_ = g;
  if (auto* grenade = g->getComponent<Grenade>()) {
    grenade->SetThrower(gameObject());
    grenade->Init(delayWhenContactGround, makeDamage, radius, false);
  }
  if (auto* body = g->getComponent<Rigidbody2D>()) {
    body->addRelativeForce({throwForce, 0});
    body->addTorque(g->transform().right().x * addTorque);
  }
  if (GameObject* fx = fireFX.get())
    if (GameObject* copy = SpawnSystemHelper::GetNextObject(fx, true)) copy->transform().setPosition(at);
  SoundManager::PlaySfx(soundAttack);
}

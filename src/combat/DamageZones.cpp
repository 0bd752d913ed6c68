#include "combat/DamageZones.h"

#include <vector>

#include "common/Controller2D.h"
#include "common/ICanTakeDamage.h"
#include "flow/FlowAnalytics.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "host/analytics/Analytics.h"
#include "host/core/Engine.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;

namespace {
::Player* levelPlayer() {
  GameManager* gm = GameManager::Instance.get();
  return gm ? gm->Player.get() : nullptr;
}

bool onLayer(const GameObject* o, uint32_t mask) { return (mask >> o->layer()) & 1u; }

constexpr float kStompSlack = 0.05f;  // units below the zone's top that still count as on top

// Away from the zone horizontally; down while the player rises or stands, up while it falls.
Vec2 pushAway(const ::Player& p, Vec2 zone, Vec2 force) {
  return {sign(p.transform().position().x - zone.x) * force.x, -sign(p.velocity.y) * force.y};
}

// Whether a hit on the player did anything: it lost health or died.
struct PlayerHitProbe {
  const ::Player& p;
  int health = p.Health();
  bool dead = p.isDead;
  bool tookEffect() const { return p.Health() < health || (p.isDead && !dead); }
};
}  // namespace

// ------------------------------------------------------------------------ GiveDamageToTarget

void GiveDamageToTarget::OnTriggerStay2D(Collider2D* other) {
  if (isWorked_ || !other) return;
  ::Player* player = levelPlayer();
  // Only a falling or standing player is hurt by a FallTo zone, whatever is inside it.
  if (deadDamageToPlayer == DEALDAMAGETOPLAYER::FallTo && player && player->velocity.y > 0) return;
  GameObject* o = other->gameObject();
  if (!onLayer(o, targetLayer) || Damage == 0) return;
  auto* target = o->getComponent<ICanTakeDamage>();
  if (!target) return;
  isWorked_ = true;
  // The push goes first: a player the hit sets blinking would ignore it afterwards.
  if (player && o == player->gameObject())
    player->SetForce(pushAway(*player, transform().position(), pushTargetForce), false);
  GameObject* by = Owner ? Owner.get() : gameObject();
  target->TakeDamage(Damage, {0, 0}, by, {0, 0, 0});
  // Without repeats the zone stays spent until it is switched off and on again.
  if (repeatDamage) startCoroutine(Rest());
}

Coroutine GiveDamageToTarget::Rest() {
  co_await WaitForSeconds{damageRate};
  isWorked_ = false;
}

// ------------------------------------------------------------------------ GiveDamageToPlayer

void GiveDamageToPlayer::OnTriggerStay2D(Collider2D* other) {
  if (!other) return;
  auto* player = other->gameObject()->getComponent<::Player>();
  if (!player || !player->isPlaying()) return;
  const float now = static_cast<float>(Time::time());
  if (now < nextDamage + rateDamage) return;
  nextDamage = now;

  const Vec2 zone = transform().position();
  if (canBeKillOnHead && CameFromAbove(*player)) {
    {
      player->SetForce(pushPlayerBeJumpOn, false);
      if (auto* self = gameObject()->getComponent<ICanTakeDamage>())
        self->TakeDamage(damageOnHead, {0, 0}, gameObject(), {0, 0, 0});
      return;  // a stomping player is not hurt
    }
  }
  if (DamageToPlayer == 0) return;
  player->SetForce(pushAway(*player, zone, pushPlayerBack), false);
  const PlayerHitProbe probe{*player};
  player->TakeDamage(DamageToPlayer, {0, 0}, gameObject(), {0, 0, 0});
  // A blinking or god-mode player ignored the hit: the zone stays.
  if (!isDestroyWhenHitPlayer || !probe.tookEffect()) return;
  if (GameObject* fx = DestroyFx.get()) Engine::instance().instantiate(*fx, {zone.x, zone.y, 0}, Quat{});
  Engine::instance().destroy(gameObject());
}

// A stomp is judged by the player's feet, not its centre: the feet were at or above the top of
// the zone (its head point, or its collider's top edge) when the player came down on it. The
// contact arrives a step or two after the feet crossed that edge, so the feet before the last
// move, and one more move of the same length, still count.
bool GiveDamageToPlayer::CameFromAbove(const ::Player& player) const {
  const Vec2 zone = transform().position();
  float top = zone.y;
  if (headPoint)
    top = headPoint->transform().position().y;
  else if (auto* shape = getComponent<Collider2D>())
    top = shape->bounds().max().y;
  const float feet = player.transform().position().y;
  const Controller2D* c = player.controller.get();
  const float before = c ? c->raycastOrigins.bottomLeft.y - RaycastController::skinWidth : feet;
  const float drop = before - feet;  // how far the last move took the feet down
  if (player.velocity.y > 0 && drop <= 0) return false;  // rising into it
  return std::max(before, feet) + std::max(drop, 0.0f) + kStompSlack >= top;
}

// ------------------------------------------------------------------------- KillPlayerOnTouch

void KillPlayerOnTouch::OnTriggerEnter2D(Collider2D* other) {
  if (!other) return;
  GameObject* o = other->gameObject();
  auto* player = o->getComponent<::Player>();
  // The player's other colliders (its pick-up trigger) are the player too: its body decides.
  if (!player && o->getComponentInParent<::Player>()) return;
  if (killAnything && !player) {
    o->setActive(false);
    return;
  }
  if (player) {
    if (player->godObstacles == ::Player::GodObstacles::Through && player->GodMode) return;
    if (!player->isPlaying()) return;
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    // The game manager ignores deaths outside play (finished, not started, already dead): no
    // event for those. The event comes first, then the death's own handling.
    if (gm->State != GameState::Playing && gm->State != GameState::Waiting) return;
    std::vector<AnalyticsParam> params = flow::StandardParams(GlobalValue::levelPlaying);
    params.insert(params.begin() + 1, AnalyticsParam("reason", "KillPlayerOnTouch"));
    Analytics::logEvent("GameOver", std::move(params));
    gm->GameOver(false);
    return;
  }
  if (killEnemies && o->getComponent<ICanTakeDamage>()) o->setActive(false);
}

#include "bosses/TouchDamageToPlayer.h"

#include "common/ICanTakeDamage.h"
#include "host/components/Physics2D.h"
#include "host/core/GameObject.h"
#include "host/core/Project.h"
#include "player/Player.h"

using namespace host;

void TouchDamageToPlayer::Awake() { playerMask_ = LayerMask::GetMask({"Player"}); }

void TouchDamageToPlayer::Update() {
  const Collider2D* hit = Physics2D::OverlapCircle(transform().position(), radius, playerMask_);
  auto* player = hit ? hit->gameObject()->getComponent<::Player>() : nullptr;
  const bool touching = player && player->isPlaying();
  if (!touching || touching_) {
    touching_ = touching;
    return;
  }
  touching_ = true;
  player->TakeDamage(damage, {0, 0}, gameObject(), {0, 0, 0});
  if (!breakOnTouch) return;
  if (auto* self = gameObject()->getComponent<ICanTakeDamage>())
    self->TakeDamage(0, {0, 0}, player->gameObject(), {0, 0, 0});
}

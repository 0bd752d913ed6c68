#include "enemies/PooledEffect.h"

#include "host/components/Animation.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"

using namespace host;

void PooledEffect::OnEnable() {
  remaining_ = lifeTime;
  // A copy handed out again (even one taken over mid-play) starts its animation afresh.
  if (auto* anim = gameObject()->getComponentInChildren<AnimatorComponent>()) anim->runtime().reset();
}

void PooledEffect::Update() {
  remaining_ -= Time::deltaTime();
  if (remaining_ <= 0) gameObject()->setActive(false);
}

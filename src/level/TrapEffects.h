#pragma once
// Effects the traps show (blasts, dust, sparks, debris): taken from the spawn pool when the level
// has one, so a trap going off in play does not build new objects; copied from the template
// otherwise (tests, bare scenes).
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/Quat.h"

namespace traps {
// Shows a copy of `effect` at `at`; does nothing without a template.
void ShowEffect(host::GameObject* effect, host::Vec3 at, host::Quat rotation = host::Quat{});
}  // namespace traps

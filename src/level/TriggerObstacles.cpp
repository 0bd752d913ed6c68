/*
 * Awake turns the names into targets, disables each target's enabled behaviours and records them,
 * then switches the target off if asked. The first OnContactPlayer reverses this, objects first
 * and then the recorded components. A component already disabled at Awake is not recorded, so the
 * contact leaves it disabled.
 */
#include "level/TriggerObstacles.h"

#include "host/components/Animation.h"
#include "host/components/Audio.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Log.h"

using namespace host;

namespace {
// Behaviour is what a target does, not what it is: pictures, shapes, bodies, sounds and
// animation stay as they are, so a target left on is seen and solid, only inert.
bool IsBehaviour(Component* c) {
  // Any component type not listed here is put to sleep, so a new purely visual type has to be
  // added.
  return !dynamic_cast<Collider2D*>(c) && !dynamic_cast<Rigidbody2D*>(c) && !dynamic_cast<SpriteRenderer*>(c) &&
         !dynamic_cast<TilemapRenderer*>(c) && !dynamic_cast<LineRenderer*>(c) &&
         !dynamic_cast<AnimatorComponent*>(c) && !dynamic_cast<AudioSource*>(c);
}
}  // namespace

void TriggerObstacles::FindNamedTargets() {
  GameObject* parent = gameObject()->parent();
  if (!parent) return;
  size_t from = 0;
  // For "A, B" the first pass takes "A" up to the comma at 1; the second starts at 2, finds no
  // comma and trims " B" to "B". Then from is 5, past the size of 4, and the loop ends.
  while (from <= targetNames.size()) {
    size_t comma = targetNames.find(',', from);
    if (comma == std::string::npos) comma = targetNames.size();
    std::string_view name(targetNames.data() + from, comma - from);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    bool found = false;
    // The search goes on after a match, so siblings sharing a name all become targets.
    for (GameObject* sibling : parent->children())
      if (sibling != gameObject() && sibling->name() == name) {
        targets.emplace_back(sibling);
        found = true;
      }
    if (!found && !name.empty())
      Log::warning("TriggerObstacles '" + gameObject()->path() + "': no object named '" + std::string(name) + "' beside it");
    from = comma + 1;
  }
}

void TriggerObstacles::Awake() {
  if (!targetNames.empty()) FindNamedTargets();
  for (const Ref<GameObject>& t : targets) {
    GameObject* target = t.get();
    if (!target) continue;
    for (const auto& c : target->components()) {
      // The enabled test also keeps a target listed twice from having its components recorded
      // twice.
      if (!IsBehaviour(c.get()) || !c->enabled()) continue;
      c->setEnabled(false);
      behaviours.emplace_back(c.get());
    }
    if (disableTargetOnStart) target->setActive(false);
  }
}

void TriggerObstacles::OnContactPlayer() {
  if (isWorked) return;
  isWorked = true;
  for (const Ref<GameObject>& t : targets)
    if (GameObject* target = t.get()) target->setActive(true);
  for (const Ref<Component>& b : behaviours)
    if (Component* c = b.get()) c->setEnabled(true);
}

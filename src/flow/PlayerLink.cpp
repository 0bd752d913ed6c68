#include "flow/PlayerLink.h"

#include <vector>

#include "host/core/Engine.h"

namespace flow {

PlayerRef PlayerRef::FindInScene() { return PlayerRef(host::Engine::instance().findObjectOfType<IPlayer>()); }

PlayerRef PlayerRef::FindIn(host::GameObject* root) {
  std::vector<IPlayer*> found;
  if (root) root->getComponentsInChildren(found);
  return found.empty() ? PlayerRef{} : PlayerRef(found.front());
}

bool PlayerRef::CarriedBy(const host::GameObject* object) {
  return object && object->getComponent<IPlayer>() != nullptr;
}

host::GameObject* PlayerRef::object() const {
  host::Component* c = component();
  return c ? c->gameObject() : nullptr;
}

host::Vec2 PlayerRef::position() const {
  host::Component* c = component();
  return c ? host::Vec2(c->transform().position()) : host::Vec2{};
}

void PlayerRef::Kill() const {
  if (IPlayer* p = InterfaceRef::get()) p->Kill();
}
void PlayerRef::RespawnAt(host::Vec2 checkpoint) const {
  if (IPlayer* p = InterfaceRef::get()) p->RespawnAt(checkpoint);
}
void PlayerRef::GameFinish() const {
  if (IPlayer* p = InterfaceRef::get()) p->GameFinish();
}

void StopMoveInput() {
  if (IMoveInput* input = IMoveInput::Instance.get()) input->StopMove();
}

}  // namespace flow

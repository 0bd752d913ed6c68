#include "host/core/GameObject.h"

#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Scene.h"
#include "host/core/Scheduler.h"

namespace host {

// Room for the interfaces an object is usually asked for, made with the object: the first
// questions come mid-level (a coin's first touch, the hero's first brush past an enemy), when
// nothing should allocate.
constexpr size_t kLookupsReserved = 16;  // an enemy is asked for 11 to 13 classes and interfaces

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {
  lookups_.reserve(kLookupsReserved);
}

GameObject::~GameObject() = default;

std::vector<Ref<GameObject>>& GameObject::changedMirrors() {
  static std::vector<Ref<GameObject>> queue = [] {
    std::vector<Ref<GameObject>> q;
    q.reserve(1024);
    return q;
  }();
  return queue;
}

// The flag stays set until the service calls clearMirrorQueued(); if it did not, later changes of
// this object would never be queued again.
void GameObject::queueForMirror() {
  if (mirrorSlot_ < 0 || mirrorQueued_) return;
  mirrorQueued_ = true;
  changedMirrors().push_back(this);
}

void GameObject::poseChanged() {
  // An object that is not mirrored queues nothing itself but still passes the change on, as a
  // descendant may be mirrored.
  queueForMirror();
  // Children move with their parent.
  for (GameObject* c : children_) c->poseChanged();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

namespace {
// Calls the enable or disable side of every component below `o` whose activity really changes.
// The root's own flag has already changed; below it, an inactive child shields its subtree.
void propagateActivity(GameObject* o, bool activating, bool isRoot) {
  if (!isRoot && !o->activeSelf()) return;
  Engine& engine = Engine::instance();
  // The engine hears of the object before its components are disabled and before its children are
  // visited.
  if (!activating) engine.objectDeactivating(o);
  // Index loops: a hook may add components or children.
  for (size_t i = 0; i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    if (!c->enabled() || c->wiring().destroyQueued) continue;
    if (activating)
      engine.componentEnabled(c);
    else
      engine.componentDisabled(c);
  }
  for (size_t i = 0; i < o->children().size(); ++i) propagateActivity(o->children()[i], activating, false);
}
}  // namespace

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive ancestor only the flag changes: nothing below was active before or is now,
  // so no hook is due.
  bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  if (live_ && parentActive) propagateActivity(this, active, true);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  // A cycle would make the upward walks, such as activeInHierarchy() and root(), run forever. The
  // check comes before any change, so a refused call leaves the tree as it was.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::error("cannot make '" + name_ + "' a child of its own descendant");
      return;
    }
  // Activity and world pose are read while the old parent is still linked, since both depend on
  // the ancestors.
  bool wasActive = activeInHierarchy();
  Vec3 worldPos = transform_.position();
  Quat worldRot = transform_.rotation();
  Vec3 worldScale = transform_.lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (parent_->scene_ && scene_ && parent_->scene_ != scene_) scene_->moveTree(this, *parent_->scene_);
  }
  if (keepWorld) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
    // The local scale is the world scale divided by the parent's: 2 under a parent of 4 gives 0.5.
    // On an axis where the parent's scale is practically zero, the world value is used undivided.
    Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    transform_.setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  // With `keepWorld` false no setter has run above, yet the new parent can change the world pose.
  transform_.touch();
  bool nowActive = activeInHierarchy();
  // Moving between two active parents, or two inactive ones, calls no hooks.
  if (live_ && wasActive != nowActive) propagateActivity(this, nowActive, true);
}

// The first child with a matching name wins at each step, active or not. An empty path returns
// this object.
GameObject* GameObject::findChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : current->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    // Needed for the last name: npos + 1 wraps to 0, so the path would not shrink and the same
    // name would be sought again one level down.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

// Starts with the root's own name, whereas findChild() expects a path that starts below the object
// it is called on.
std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Component* GameObject::addComponent(const TypeInfo& type) {
  if (!type.create) {
    Log::error("component '" + type.name + "' cannot be made without arguments");
    return nullptr;
  }
  return adoptComponent(type.create(), type);
}

Component* GameObject::getComponentOfType(const TypeInfo& type) const {
  for (const Lookup& l : lookups_)
    if (l.key == &type) return static_cast<Component*>(l.found);
  Component* found = nullptr;
  for (const auto& c : components_)
    if (c->type_ == &type && !c->wiring_.destroyQueued) {
      found = c.get();
      break;
    }
  // A miss is remembered too, as null. The entry has no cast, which tells noteAdded() to compare
  // exact types.
  lookups_.push_back({&type, found});
  return found;
}

void GameObject::noteAdded(Component* c) const {
  for (Lookup& l : lookups_) {
    if (l.found) continue;  // the first match stays the first
    // The cast yields a T* already adjusted for T's place in the component; storing `c` itself
    // would be wrong for an interface at another address.
    if (l.cast)
      l.found = l.cast(c);
    else if (c->type_ == l.key)
      l.found = c;
  }
}

Component* GameObject::adoptComponent(std::unique_ptr<Component> c, const TypeInfo& type) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->type_ = &type;
  // The component is wired, listed and entered in the lookups before Awake, so the hook can
  // already find it through its object.
  components_.push_back(std::move(c));
  noteAdded(raw);
  if (live_) {
    raw->wiring_.awoken = true;
    Engine::guarded("Awake", raw, [raw] { raw->Awake(); });
    // Tested after Awake, which may have disabled the component, deactivated the object or queued
    // the component for destruction.
    if (raw->enabled_ && activeInHierarchy() && !raw->wiring_.destroyQueued)
      Engine::instance().componentEnabled(raw);
  }
  return raw;
}

int GameObject::sendMessage(std::string_view op, const OpArg& arg) {
  int handled = 0;
  // Goes by index because an operation may add components; those are then reached too.
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->callOperation(op, arg)) ++handled;
  return handled;
}

// Only sets the state of the whole subtree; it calls no hooks.
void GameObject::setLiveRecursive(bool live, Scene* scene) {
  live_ = live;
  scene_ = scene;
  for (GameObject* c : children_) c->setLiveRecursive(live, scene);
}

}  // namespace host

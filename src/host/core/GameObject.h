#pragma once
// A node of a scene: name, tag, layer, active flag, transform, parent/children, components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Transform.h"
#include "host/core/TypeInfo.h"

namespace host {

class Scene;

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) {
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    queueForMirror();
  }

  // Services that mirror objects (the physics keeps a body per object with colliders) mark the
  // objects they mirror with the number of their own record of it (-1: not mirrored), so a queued
  // object leads straight to its record. A change of such an object's pose (its own transform or
  // an ancestor's) or layer queues it once, so the service updates just the objects that changed.
  void setMirrorSlot(int slot) { mirrorSlot_ = slot; }
  int mirrorSlot() const { return mirrorSlot_; }
  bool mirrored() const { return mirrorSlot_ >= 0; }
  static std::vector<Ref<GameObject>>& changedMirrors();
  // The service calls this for each object it took from the queue.
  void clearMirrorQueued() { mirrorQueued_ = false; }
  void poseChanged();  // by Transform

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Keeps the world position unless `keepWorld` is false.
  void setParent(GameObject* parent, bool keepWorld = true);
  // Finds a descendant by a path of names, "Body/Hand".
  GameObject* findChild(std::string_view path) const;
  std::string path() const;  // names from the root, for messages
  GameObject* root();

  Scene* scene() const { return scene_; }
  bool isLive() const { return live_; }  // in a running scene, hooks are called
  bool destroyQueued() const { return destroyQueued_; }

  // Components.
  template <class T>
  T* addComponent() { return static_cast<T*>(addComponent(typeInfoOf<T>())); }
  Component* addComponent(const TypeInfo& type);
  // Adds an already made component (copies, loader); hooks run as for addComponent.
  Component* adoptComponent(std::unique_ptr<Component> c, const TypeInfo& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // By class or interface. Each answer is remembered per object until its components change, so
  // a lookup costs the same on an object with one component as on a map's ground with thousands.
  template <class T>
  T* getComponent() const {
    const void* key = lookupKey<T>();
    for (const Lookup& l : lookups_)
      if (l.key == key) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->wiring_.destroyQueued) {
        found = t;
        break;
      }
    lookups_.push_back({key, found, [](Component* c) -> void* { return dynamic_cast<T*>(c); }});
    return found;
  }
  // The component made as exactly `type` (by its registered class), remembered like getComponent.
  Component* getComponentOfType(const TypeInfo& type) const;
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->wiring_.destroyQueued) out.push_back(t);
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (auto* t = getComponent<T>()) return t;
    for (auto* child : children_) {
      if (!includeInactive && !child->activeSelf()) continue;
      if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    getComponents(out);
    for (auto* child : children_)
      if (includeInactive || child->activeSelf()) child->getComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }

  // Calls the named operation on every component that has one; returns how many had it.
  int sendMessage(std::string_view op, const OpArg& arg = {});

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;
  void setLiveRecursive(bool live, Scene* scene);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool live_ = false;
  bool destroyQueued_ = false;
  bool persistent_ = false;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  size_t sceneIndex_ = 0;
  int mirrorSlot_ = -1;
  bool mirrorQueued_ = false;
  void queueForMirror();

  // Remembered getComponent answers: one entry per class or interface asked for on this object.
  struct Lookup {
    const void* key;  // per class or interface T, or the TypeInfo of an exact-type lookup
    void* found;      // a T* (adjusted for T's place in the component), or null
    void* (*cast)(Component*);  // the T* of a component that is one, else null; null for exact types
  };
  template <class T>
  static const void* lookupKey() {
    static const char key = 0;
    return &key;
  }
  mutable std::vector<Lookup> lookups_;
  // Called whenever components are removed or marked for destruction.
  void forgetLookups() const { lookups_.clear(); }
  // A component was added at the end: only the answers that were "none" can change, so building
  // an object with thousands of colliders stays linear.
  void noteAdded(Component* c) const;
};

template <class T>
T* Component::getComponent() const {
  return gameObject_ ? gameObject_->getComponent<T>() : nullptr;
}

}  // namespace host

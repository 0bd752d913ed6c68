#pragma once
// The base of every game class. Override only the hooks you need; the engine calls them at fixed
// moments of the frame (see Engine.h). Components are created through their game object
// (addComponent) or by the data loader, and destroyed at the end of the frame in which
// Engine::destroy was asked for.
#include <string_view>

#include "host/core/Coroutine.h"
#include "host/core/Object.h"
#include "host/core/OpArg.h"

namespace host {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
struct TypeInfo;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // copies the tuning state only, never the wiring
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const TypeInfo& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  // The debug read-out pass (developer overlays); called only when the overlay is on.
  virtual void OnGUI() {}
  // The data loader wrote tuning fields (prefab overrides, map object properties): components
  // that mirror their fields into a service (colliders, bodies) send them on here.
  virtual void fieldsChanged() {}

  // Timed sequences; deactivating the object stops them.
  CoroutineHandle startCoroutine(Coroutine co);
  void stopCoroutine(CoroutineHandle handle);
  void stopAllCoroutines();

  // Delayed calls of this component's named operations; they survive deactivation.
  void invoke(std::string_view op, float delaySeconds);
  void invokeRepeating(std::string_view op, float delaySeconds, float repeatRate);
  void cancelInvoke(std::string_view op = {});
  bool isInvoking(std::string_view op = {}) const;

  // Calls the named operation on every component of this object that has it.
  void sendMessage(std::string_view op, const OpArg& arg = {}) const;
  // Calls one of this component's named operations; false if it has none by that name.
  bool callOperation(std::string_view op, const OpArg& arg = {});

  template <class T>
  T* getComponent() const;

  // Engine bookkeeping.
  struct Wiring {
    int hookIndex[3] = {-1, -1, -1};  // update, late update, fixed update lists
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool enabledCalled = false;  // OnEnable ran without a matching OnDisable yet
    bool destroyQueued = false;
  };
  Wiring& wiring() { return wiring_; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  Wiring wiring_;
};

}  // namespace host

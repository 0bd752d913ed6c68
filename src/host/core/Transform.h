#pragma once
// Position, rotation and scale of a game object, local to its parent; world values are computed
// through the parent chain.
#include <cstdint>

#include "host/core/Math.h"
#include "host/core/Quat.h"

namespace host {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; touch(); }
  Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 e) { localEuler_ = e; localRotation_ = Quat::euler(e); touch(); }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; touch(); }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
  // Product of the scales up the chain (exact without rotation, as 2D objects are).
  Vec3 lossyScale() const;

  void translate(Vec3 d) { setPosition(position() + d); }
  Vec3 right() const { return rotation().rotate({1, 0, 0}); }
  Vec3 up() const { return rotation().rotate({0, 1, 0}); }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation().rotate(local); }

  // Bumped by every change anywhere, so a service can tell cheaply whether anything moved.
  static uint64_t changeCounter() { return s_changes; }

 private:
  friend class GameObject;
  friend class Engine;
  void touch();
  GameObject* owner_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  static inline uint64_t s_changes = 1;
};

}  // namespace host

/*
 * Computes world pose values by recursion up the parent chain, with nothing cached, and turns
 * world values back into local ones when they are set. The setters end in touch(), which raises
 * the shared change counter and tells the owner.
 */
#include "host/core/Transform.h"

#include "host/core/GameObject.h"

namespace host {

void Transform::touch() {
  ++s_changes;
  if (owner_) owner_->poseChanged();
}

Transform* Transform::parent() const {
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? &p->transform() : nullptr;
}

void Transform::setLocalRotation(Quat q) {
  localRotation_ = q;
  localEuler_ = q.eulerAngles();
  touch();
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat q) {
  const Transform* p = parent();
  // World rotation is parent times local, so the local one is the parent's inverse times q.
  setLocalRotation(p ? p->rotation().inverse() * q : q);
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale_;
  Vec3 ps = p->lossyScale();
  return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

Vec3 Transform::transformPoint(Vec3 local) const {
  // Scale, then rotate, then move: with position (10,0,0), scale 2 and no rotation, the point
  // (1,0,0) becomes (12,0,0) in the parent.
  Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
  Vec3 inParent = localPosition_ + localRotation_.rotate(scaled);
  const Transform* p = parent();
  return p ? p->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const Transform* p = parent();
  Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
  Vec3 r = localRotation_.inverse().rotate(inParent - localPosition_);
  // An axis scaled to about zero cannot be undone; it gives 0 instead of infinity or NaN.
  auto safeDiv = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : 0.0f; };
  return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

}  // namespace host

/*
 * Checks that a transform's world position follows from its parent's position, rotation and scale,
 * and that Euler angles turned into a quaternion and back give the same rotation.
 */
#include <gtest/gtest.h>

#include "host/core/Engine.h"
#include "support/TestWorld.h"

using namespace host;

TEST(TransformTree, WorldValuesThroughParents) {
  test::TestWorld world;
  GameObject* parent = world.create("p");
  GameObject* child = world.engine().createObject("c", parent);
  parent->transform().setPosition({5, 0, 0});
  parent->transform().setLocalEulerAngles({0, 0, 90});
  child->transform().setLocalPosition({1, 0, 0});
  Vec3 p = child->transform().position();
  // The parent's quarter turn about z points the child's local x along +y, which puts it at (5, 1,
  // 0).
  EXPECT_NEAR(p.x, 5, 1e-5);
  EXPECT_NEAR(p.y, 1, 1e-5);
  // Negative horizontal scale mirrors children, as characters turn.
  parent->transform().setLocalEulerAngles({0, 0, 0});
  parent->transform().setLocalScale({-1, 1, 1});
  EXPECT_NEAR(child->transform().position().x, 4, 1e-5);
  child->transform().setPosition({0, 0, 0});
  // With x mirrored the world x is 5 - local x, so world 0 needs a local x of 5.
  EXPECT_NEAR(child->transform().localPosition().x, 5, 1e-5);
  // Reparenting keeps the world position.
  child->setParent(nullptr);
  EXPECT_NEAR(child->transform().position().x, 0, 1e-5);
}

TEST(TransformTree, EulerRoundTripAndYawMirrors) {
  for (Vec3 e : {Vec3{0, 0, 30}, Vec3{0, 180, 0}, Vec3{10, 20, 30}, Vec3{0, 180, 45}}) {
    Quat q = Quat::euler(e);
    Quat back = Quat::euler(q.eulerAngles());
    // Different angles can describe the same rotation, so a rotated vector is compared and not the
    // angles.
    Vec3 a = q.rotate({1, 2, 3}), b = back.rotate({1, 2, 3});
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
  }
  EXPECT_NEAR(Quat::euler({0, 180, 0}).rotate({1, 0, 0}).x, -1, 1e-5);
  EXPECT_NEAR(Quat::euler({0, 180, 0}).eulerAngles().y, 180, 1e-3);
}

// Lookups by class or interface are remembered per object; these check that the remembered
// answers follow every change of the object's components.
#include <gtest/gtest.h>

#include "host/core/Engine.h"
#include "support/TestWorld.h"

using namespace host;

namespace {
struct IStand {
  virtual ~IStand() = default;
  virtual int id() const = 0;
};
struct Plain : Component {};
struct Stand : Component, IStand {
  int n = 0;
  int id() const override { return n; }
};

TEST(ComponentLookup, RememberedAnswersFollowAddsDestroysAndCopies) {
  test::TestWorld world;
  registerComponent<Stand>();
  GameObject* o = world.create("ground");
  for (int i = 0; i < 5; ++i) o->addComponent<Plain>();
  EXPECT_EQ(o->getComponent<IStand>(), nullptr);
  EXPECT_EQ(o->getComponentOfType(typeInfoOf<Stand>()), nullptr);

  // Added after the answer "none" was remembered: found at once, by interface and by class.
  auto* first = o->addComponent<Stand>();
  first->n = 1;
  auto* second = o->addComponent<Stand>();
  second->n = 2;
  ASSERT_NE(o->getComponent<IStand>(), nullptr);
  EXPECT_EQ(o->getComponent<IStand>()->id(), 1) << "the first in order, as before";
  EXPECT_EQ(o->getComponentOfType(typeInfoOf<Stand>()), first);
  EXPECT_EQ(static_cast<Component*>(o->getComponent<Stand>()), static_cast<Component*>(first));

  // Destroyed: gone from lookups at once, and the next one answers.
  world.engine().destroy(first);
  EXPECT_EQ(o->getComponent<IStand>()->id(), 2);
  world.step();
  EXPECT_EQ(o->getComponent<IStand>()->id(), 2);
  EXPECT_EQ(o->getComponentOfType(typeInfoOf<Stand>()), second);

  // A copy answers with its own components.
  GameObject* copy = world.engine().instantiate(*o);
  ASSERT_NE(copy->getComponent<IStand>(), nullptr);
  EXPECT_NE(copy->getComponent<IStand>(), o->getComponent<IStand>());

  world.engine().destroy(second);
  EXPECT_EQ(o->getComponent<IStand>(), nullptr);
  EXPECT_EQ(o->getComponentOfType(typeInfoOf<Stand>()), nullptr);
}

}  // namespace

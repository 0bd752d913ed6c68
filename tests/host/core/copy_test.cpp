/*
 * Checks what instantiate does with an object tree: plain values are carried over, references into
 * the tree turn to the copied objects, and references to the outside stay as they are. It also
 * checks that a component in the templates scene gets no updates while its copy in the running
 * world does.
 */
#include <gtest/gtest.h>

#include "host/core/Engine.h"
#include "support/TestWorld.h"

using namespace host;

namespace {
struct Holder : Component {
  int speed = 3;
  Ref<GameObject> target;  // inside the tree
  Ref<GameObject> outside;  // elsewhere
  Ref<Holder> peer;
  std::vector<Ref<GameObject>> list;
  // The members are handed to the visitor by reference, so the same list can serve reading and
  // writing.
  template <class V>
  void fields(V& v) {
    v("speed", speed);
    v("target", target);
    v("outside", outside);
    v("peer", peer);
    v("list", list);
  }
};
}  // namespace

TEST(Copy, DeepCopyRepointsReferencesInsideTheTree) {
  test::TestWorld world;
  GameObject* other = world.create("other");
  GameObject* root = world.create("root");
  GameObject* child = world.engine().createObject("child", root);
  child->transform().setLocalPosition({1, 2, 0});
  auto* h = root->addComponent<Holder>();
  auto* ch = child->addComponent<Holder>();
  h->speed = 7;
  h->target = child;
  h->outside = other;
  h->peer = ch;
  // One entry lies inside the tree and one outside, so each entry has to be decided by itself.
  h->list = {child, other};

  GameObject* copy = world.engine().instantiate(*root, Vec3{10, 0, 0}, Quat::identity());
  auto* hc = copy->getComponent<Holder>();
  ASSERT_NE(hc, nullptr);
  GameObject* childCopy = copy->findChild("child");
  ASSERT_NE(childCopy, nullptr);
  EXPECT_NE(copy->instanceId(), root->instanceId());
  EXPECT_EQ(hc->speed, 7);
  EXPECT_EQ(hc->target.get(), childCopy);
  EXPECT_EQ(hc->outside.get(), other);
  EXPECT_EQ(hc->peer.get(), childCopy->getComponent<Holder>());
  EXPECT_EQ(hc->list[0].get(), childCopy);
  EXPECT_EQ(hc->list[1].get(), other);
  Vec3 p = childCopy->transform().position();
  // The copied root stands at x 10 and the child keeps its local x of 1.
  EXPECT_FLOAT_EQ(p.x, 11);
  EXPECT_FLOAT_EQ(p.y, 2);
}

TEST(Copy, TemplatesNeverRunAndCopiesDo) {
  test::TestWorld world;
  struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
  };
  Scene& templates = world.engine().templates();
  GameObject* templ = templates.createObject("T");
  auto* tc = templ->addComponent<Counter>();
  GameObject* copy = world.engine().instantiate(*templ);
  world.step(3);
  EXPECT_EQ(tc->updates, 0);
  // Three steps give three updates, so the copy is already updated in its first step.
  EXPECT_EQ(copy->getComponent<Counter>()->updates, 3);
}

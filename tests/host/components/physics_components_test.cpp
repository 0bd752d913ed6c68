#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/components/Physics2D.h"
#include "host/data/PrefabLoader.h"
#include "support/TestWorld.h"

using namespace host;

namespace {
// Keeps the callbacks in the order they arrive. Enter and exit carry the other object's name,
// while stay is only a bare mark.
struct TriggerLog : Component {
  std::vector<std::string> events;
  void OnTriggerEnter2D(Collider2D* o) override { events.push_back("enter:" + o->gameObject()->name()); }
  void OnTriggerStay2D(Collider2D*) override { events.push_back("stay"); }
  void OnTriggerExit2D(Collider2D* o) override { events.push_back("exit:" + o->gameObject()->name()); }
};
struct CollisionLog : Component {
  int hits = 0;
  float impact = 0;
  void OnCollisionEnter2D(const Collision2D& c) override {
    ++hits;
    impact = c.relativeVelocity.length();
  }
};

class PhysicsComponents : public ::testing::Test {
 protected:
  test::TestWorld world;
  // Must be declared after world, because members are built in order of declaration and this
  // initializer calls into it.
  PhysicsModule& physics = world.addModule<PhysicsModule>();

  // The position is the centre of the box: at x 5 with a width of 1, its left face is at 4.5.
  GameObject* box(const char* name, Vec2 at, Vec2 size, bool trigger = false) {
    GameObject* o = world.create(name);
    o->transform().setPosition(at);
    auto* c = o->addComponent<BoxCollider2D>();
    c->setSize(size);
    c->setTrigger(trigger);
    return o;
  }
};
}  // namespace

TEST_F(PhysicsComponents, AnObjectMovedByCodeIsSeenByTheNextQuery) {
  GameObject* wall = box("wall", {5, 0}, {1, 4});
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
  EXPECT_EQ(hit.gameObject(), wall);
  wall->transform().setPosition({3, 0, 0});
  hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
  // No step runs between the move and this ray. The centre at 3 less the half width of 0.5 gives
  // 2.5.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3);
  wall->setActive(false);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10));
}

TEST_F(PhysicsComponents, MirroredObjectsMirrorTheirColliders) {
  GameObject* o = box("o", {0, 0}, {1, 1});
  auto* c = o->getComponent<BoxCollider2D>();
  c->setOffset({2, 0});
  EXPECT_TRUE(Physics2D::OverlapPoint({2, 0}));
  // A scale of -1 takes the offset x 2 to world x -2, so the box spans -2.5 to -1.5 and the old
  // spot is empty.
  o->transform().setLocalScale({-1, 1, 1});
  EXPECT_FALSE(Physics2D::OverlapPoint({2, 0}));
  EXPECT_TRUE(Physics2D::OverlapPoint({-2, 0}));
  // The plain scale comes back first, so that the half turn alone does the mirroring below.
  o->transform().setLocalScale({1, 1, 1});
  o->transform().setLocalEulerAngles({0, 180, 0});  // an enemy facing left
  EXPECT_TRUE(Physics2D::OverlapPoint({-2, 0}));
}

TEST_F(PhysicsComponents, TriggersReachComponentsAndDeactivationExits) {
  GameObject* zone = box("zone", {0, 0}, {2, 2}, true);
  auto* log = zone->addComponent<TriggerLog>();
  GameObject* walker = box("walker", {5, 0}, {1, 1});
  // The zone spans x -1 to 1 and the walker 4.5 to 5.5, so nothing touches yet.
  world.step(3, 0.02f);
  EXPECT_TRUE(log->events.empty());
  // The walker now spans x 0 to 1, inside the zone.
  walker->transform().setPosition({0.5f, 0, 0});
  world.step(3, 0.02f);
  // Stops the test before the indexing below if events are lacking. How many stays follow is left
  // open.
  ASSERT_GE(log->events.size(), 2u);
  EXPECT_EQ(log->events[0], "enter:walker");
  EXPECT_EQ(log->events[1], "stay");
  walker->setActive(false);
  world.step(1, 0.02f);
  EXPECT_EQ(log->events.back(), "exit:walker");
}

TEST_F(PhysicsComponents, AFallingBodyLandsAndReportsTheImpact) {
  box("ground", {0, -0.5f}, {20, 1});
  GameObject* crate = box("crate", {0, 3}, {1, 1});
  auto* rb = crate->addComponent<Rigidbody2D>();
  auto* log = crate->addComponent<CollisionLog>();
  world.stepSeconds(3.0f);
  // The ground's top is at -0.5 + 0.5 = 0, so a crate of height 1 rests with its centre at 0.5.
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  // Lying on the ground after the landing must not count as further hits.
  EXPECT_EQ(log->hits, 1);
  // The crate's underside drops 2.5 units, so it lands at sqrt(2 * g * 2.5), which is more than 5
  // once g is above 5.
  EXPECT_GT(log->impact, 5.0f);
  EXPECT_NEAR(rb->velocity().y, 0, 0.05f);
}

// Settings written in code after the component was added take effect at once.
TEST_F(PhysicsComponents, ACollidersNewSizeIsHitByTheVeryNextRay) {
  GameObject* wall = box("wall", {5, 0}, {1, 1});
  auto* c = wall->getComponent<BoxCollider2D>();
  EXPECT_FALSE(Physics2D::Raycast({5, 3}, {-1, 0}, 10)) << "above the 1 x 1 box";
  // A height of 8 spans y -4 to 4, so the rays at y 3 now meet the box.
  c->setSize({1, 8});
  RaycastHit2D hit = Physics2D::Raycast({5, 3}, {0, -1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 0, 1e-3) << "the ray starts inside the grown box";
  hit = Physics2D::Raycast({0, 3}, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
  c->setOffset({2, 0});
  // The offset moves the box's centre to x 7 and its near face to 6.5.
  EXPECT_NEAR(Physics2D::Raycast({0, 3}, {1, 0}, 10).distance, 6.5f, 1e-3);

  // A polygon added before it has points joins the world when it gets them.
  GameObject* ramp = world.create("ramp");
  auto* poly = ramp->addComponent<PolygonCollider2D>();
  poly->setPoints({{-10, -1}, {-8, -1}, {-8, 1}});
  // The slanted edge runs along y = x + 9, which is 0.5 at x -8.5, so y 0 lies below it, inside
  // the triangle.
  EXPECT_TRUE(Physics2D::OverlapPoint({-8.5f, 0}));
}

TEST_F(PhysicsComponents, ABodyGivenGravityScaleZeroAfterCreationDoesNotFall) {
  GameObject* o = world.create("floater");
  o->transform().setPosition({0, 10});
  o->addComponent<BoxCollider2D>();
  auto* rb = o->addComponent<Rigidbody2D>();
  // The body has already been added here, so the new scale has to reach it afterwards.
  rb->setGravityScale(0);
  world.stepSeconds(1);
  EXPECT_NEAR(o->transform().position().y, 10, 1e-4);
  rb->setGravityScale(1);
  // Half a second of free fall covers g / 8 units, more than the 1 unit asked for when g is above
  // 8.
  world.stepSeconds(0.5f);
  EXPECT_LT(o->transform().position().y, 9);
}

// Values the loader writes into a live object's components reach the physics too.
TEST_F(PhysicsComponents, FieldsAppliedByTheLoaderToALiveColliderTakeEffect) {
  GameObject* wall = box("wall", {5, 0}, {1, 1});
  PrefabLoader::applyFields(*wall->getComponent<BoxCollider2D>(), Json::parse(R"({"size": [1, 8]})"), wall, "live.json");
  // With its first height of 1 the box would end at y 0.5 and this ray at y 3 would miss it.
  EXPECT_TRUE(Physics2D::Raycast({0, 3}, {1, 0}, 10));
}

// The module keeps one record per mirrored object in packed lists: records that move when
// another object leaves, or that change list when a body comes and goes, still follow their object.
TEST_F(PhysicsComponents, EachObjectKeepsFollowingItsBodyAsOthersComeAndGo) {
  GameObject* a = box("a", {0, 0}, {1, 1});
  GameObject* b = box("b", {0, 5}, {1, 1});
  GameObject* c = box("c", {0, 10}, {1, 1});
  // Shoots a ray to the right from x -5 at height y and gives the object hit, or null. Each box
  // has its own height, so the answer tells which object's collider is there.
  auto hitAt = [](float y, uint32_t mask = kAllLayers) {
    RaycastHit2D hit = Physics2D::Raycast({-5, y}, {1, 0}, 40, mask);
    return hit ? hit.gameObject() : nullptr;
  };
  a->setActive(false);  // c's record takes a's place
  c->transform().setPosition({3, 12, 0});
  EXPECT_EQ(hitAt(12), c);
  EXPECT_EQ(hitAt(10), nullptr);

  auto* rb = b->addComponent<Rigidbody2D>();  // b's colliders move to a simulated body
  rb->setKinematic(true);
  b->transform().setPosition({3, 7, 0});
  EXPECT_EQ(hitAt(7), b);
  EXPECT_EQ(hitAt(5), nullptr);
  // Layer n is bit n of the mask: c now answers to 1u << 4 and no longer to bit 0.
  c->setLayer(4);
  EXPECT_EQ(hitAt(12, 1u << 4), c);
  EXPECT_EQ(hitAt(12, 1u << 0), nullptr);

  rb->setEnabled(false);  // back on a static body that follows b
  b->transform().setPosition({3, 6, 0});
  EXPECT_EQ(hitAt(6), b);
  a->setActive(true);
  a->transform().setPosition({3, 1, 0});
  EXPECT_EQ(hitAt(1), a);
  EXPECT_EQ(hitAt(12, 1u << 4), c);
  // The checks so far ran without a step. These two repeat after two frames, so stepping must
  // leave the boxes where code put them.
  world.step(2);
  EXPECT_EQ(hitAt(6), b);
  EXPECT_EQ(hitAt(12, 1u << 4), c);
}

// A ray from inside its caster along a row: a trigger, a one-way platform, a wall. The filter
// leaves out what the caster names, and answers as the plain query with those hits removed.
TEST_F(PhysicsComponents, AQueryFilterLeavesOutTheCasterTriggersStartsInsideAndATag) {
  GameObject* caster = box("caster", {0, 0}, {1, 1});
  GameObject* zone = box("zone", {2, 0}, {1, 1}, true);
  GameObject* oneWay = box("oneWay", {4, 0}, {1, 1});
  oneWay->setTag("Through");
  GameObject* wall = box("wall", {6, 0}, {1, 1});

  struct Case {
    const char* what;
    QueryFilter2D filter;
    GameObject* nearest;
    size_t all;
  };
  QueryFilter2D own;
  own.excluding(caster);
  QueryFilter2D inside;
  inside.skipStartingInside = true;
  QueryFilter2D triggers = own;
  triggers.hitTriggers = true;
  QueryFilter2D solid = own;
  solid.skipTag = "Through";
  QueryFilter2D otherLayers(~(1u << wall->layer()));
  const Case cases[] = {
      {"no filter: the project's setting leaves triggers out", QueryFilter2D{}, caster, 3},
      {"the caster left out", own, oneWay, 2},
      {"hits at distance 0 left out", inside, oneWay, 2},
      {"triggers seen", triggers, zone, 3},
      {"a tag left out", solid, wall, 1},
      {"the layer mask still holds", otherLayers, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, c.filter).gameObject(), c.nearest);
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10, c.filter).size(), c.all);
  }
  // The project's setting is back after a query that saw triggers.
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10).size(), 3u);

  // A filtered single ray leaves the all-hit buffer a caller may be walking as it was.
  auto walking = Physics2D::RaycastAll({0, 0}, {1, 0}, 10, own);
  Physics2D::Raycast({0, 0}, {1, 0}, 10, solid);
  ASSERT_EQ(walking.size(), 2u);
  EXPECT_EQ(walking[0].gameObject(), oneWay);
  EXPECT_EQ(walking[1].gameObject(), wall);
}

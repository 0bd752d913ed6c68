/*
 * Checks the order in which the engine calls a component's hooks, from Awake to OnDestroy, and how
 * activation, parents, deferred destruction, exceptions, time scale and scene switches affect it.
 * Recorder writes its hooks, with its label in front, into a journal shared by the whole file, and
 * the tests step the world and compare the entries. The journal outlives each test's world, so the
 * fixture empties it before every test. Further tests cover lookups by interface, named operations
 * and delayed calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/Engine.h"
#include "support/TestWorld.h"

using namespace host;

namespace {
// Shared by the file, so that components a test holds no pointer to, such as the one Spawner
// makes, can report too.
std::vector<std::string> journal;

struct Recorder : Component {
  std::string label = "r";
  void Awake() override { journal.push_back(label + ".Awake"); }
  void OnEnable() override { journal.push_back(label + ".OnEnable"); }
  void Start() override { journal.push_back(label + ".Start"); }
  void Update() override { journal.push_back(label + ".Update"); }
  void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
  void FixedUpdate() override { journal.push_back(label + ".FixedUpdate"); }
  void OnDisable() override { journal.push_back(label + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

struct Quiet : Component {};

// Counts before it throws, so the number shows how often Update was entered although it never
// returns normally.
struct Thrower : Component {
  int updates = 0;
  void Update() override {
    ++updates;
    throw std::runtime_error("boom");
  }
};

// The label is set in the constructor because Awake and OnEnable run inside addComponent. Set on
// the returned pointer, it would come too late for them.
struct LateRecorder : Recorder {
  LateRecorder() { label = "late"; }
};

struct Spawner : Component {
  bool spawned = false;
  void Update() override {
    // Without this check every further frame would add another child.
    if (spawned) return;
    spawned = true;
    GameObject* o = Engine::instance().createObject("child");
    o->addComponent<LateRecorder>();
  }
};
}  // namespace

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  test::TestWorld world;
};

TEST_F(Lifecycle, CreationRunsAwakeAndEnableAtOnceStartBeforeFirstUpdate) {
  GameObject* o = world.create("a");
  o->addComponent<Recorder>();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  // A frame of 0.02 seconds holds one fixed step at 50 a second, hence the single FixedUpdate
  // ahead of Update.
  world.step(1, 0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update",
                                               "r.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesButStartsOnlyOnceActivated) {
  GameObject* o = world.create("a");
  o->setActive(false);
  o->addComponent<Recorder>();
  world.step(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake"}));
  o->setActive(true);
  world.step(1);
  // Entry 0 is the Awake from before the activation, so the new calls begin at 1.
  EXPECT_EQ(journal[1], "r.OnEnable");
  EXPECT_EQ(journal[2], "r.Start");
  o->setActive(false);
  o->setActive(true);
  world.step(1);
  // Start ran once only.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Start"), 1);
  // One for each activation, counting the switch off and on with no step in between.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.OnEnable"), 2);
}

TEST_F(Lifecycle, ParentDeactivationReachesChildrenButNotInactiveOnes) {
  GameObject* parent = world.create("p");
  GameObject* child = world.engine().createObject("c", parent);
  GameObject* off = world.engine().createObject("off", parent);
  // Awake and OnEnable have already run under the default label "r" when the new one is set.
  // Clearing the journal below drops those entries.
  child->addComponent<Recorder>()->label = "c";
  off->setActive(false);
  off->addComponent<Recorder>()->label = "off";
  journal.clear();
  parent->setActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  parent->setActive(true);
  // The object "off" keeps its own inactive state when the parent returns, so it adds no entry
  // after this one.
  EXPECT_EQ(journal.back(), "c.OnEnable");
  EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(Lifecycle, DestructionIsDeferredAndHandlesReadNone) {
  GameObject* o = world.create("a");
  auto* r = o->addComponent<Recorder>();
  Ref<GameObject> handle = o;
  Ref<Recorder> compHandle = r;
  // Gets Awake, OnEnable and Start out of the way, so that the journal below holds the last frame
  // alone.
  world.step(1);
  journal.clear();
  world.engine().destroy(o);
  EXPECT_TRUE(handle);  // still there until the frame ends
  world.step(1);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(compHandle);
  // After destroy is called the object still gets a full frame of updates. OnDisable and OnDestroy
  // come after LateUpdate.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable",
                                               "r.OnDestroy"}));
}

TEST_F(Lifecycle, DelayedDestroyAndComponentDestroy) {
  GameObject* o = world.create("a");
  Ref<GameObject> h = o;
  auto* q = o->addComponent<Quiet>();
  Ref<Quiet> qh = q;
  world.engine().destroy(q);
  // Lookups miss the component at once, without waiting for the step that removes it.
  EXPECT_EQ(o->getComponent<Quiet>(), nullptr);
  world.step(1);
  EXPECT_FALSE(qh);
  EXPECT_TRUE(h);
  world.engine().destroy(o, 0.5f);
  // 0.4 seconds is short of the delay of 0.5, and the 0.2 added below brings the total to 0.6,
  // past it.
  world.stepSeconds(0.4f);
  EXPECT_TRUE(h);
  world.stepSeconds(0.2f);
  EXPECT_FALSE(h);
}

TEST_F(Lifecycle, ObjectsMadeDuringUpdateWaitForTheNextFrame) {
  world.create("s")->addComponent<Spawner>();
  world.step(1);
  // The child is made in the middle of Update, yet it does not even get the LateUpdate that
  // follows in the same frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  world.step(1);
  EXPECT_EQ(journal[2], "late.Start");
}

TEST_F(Lifecycle, AnExceptionIsLoggedAndTheFrameGoesOn) {
  auto* t = world.create("t")->addComponent<Thrower>();
  world.create("r")->addComponent<Recorder>();
  world.step(3);
  // A component that throws is not switched off: it is called again in each of the three frames.
  EXPECT_EQ(t->updates, 3);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Update"), 3);
  // Written once, the repeats counted (the log cannot flood).
  EXPECT_EQ(world.logCount("exception during Update in Thrower on 't': boom"), 1);
  // Three throws make one written line and two repeats.
  EXPECT_EQ(host::Log::repeats("exception during Update in Thrower on 't': boom"), 2);
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
  auto* r = world.create("a")->addComponent<Recorder>();
  (void)r;
  world.step(60, 1.0f / 60.0f);  // one second: 50 fixed steps
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.FixedUpdate"), 50);
  journal.clear();
  // At scale 0 the fixed steps stop, while Update still runs once a frame.
  Time::setTimeScale(0);
  world.step(30);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.FixedUpdate"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Update"), 30);
  // A long hitch is capped, so the physics does not spiral.
  Time::setTimeScale(1);
  journal.clear();
  world.step(1, 5.0f);
  // Without the cap, 5 seconds at 0.02 each would make 250 fixed steps. 17 of them cover 0.34
  // seconds.
  EXPECT_LE(std::count(journal.begin(), journal.end(), "r.FixedUpdate"), 17);
}

TEST_F(Lifecycle, QueriesByClassAndInterface) {
  // Does not derive from Component, so a lookup has to get from the component to its other base
  // class.
  struct IThing {
    virtual ~IThing() = default;
    virtual int value() = 0;
  };
  struct Thing : Component, IThing {
    int v = 1;
    int value() override { return v; }
  };
  world.create("a")->addComponent<Thing>()->v = 1;
  GameObject* b = world.create("b");
  b->addComponent<Thing>()->v = 2;
  GameObject* c = world.create("c");
  c->addComponent<Thing>()->v = 3;
  c->setActive(false);
  std::vector<IThing*> all;
  world.engine().findObjectsOfType(all);
  // The object c is inactive and left out. The values 1 and 2 add up to 3 in whichever order they
  // are found.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->value() + all[1]->value(), 3);
  EXPECT_NE(world.engine().findObjectOfType<Thing>(), nullptr);
  EXPECT_EQ(b->getComponent<IThing>()->value(), 2);
}

TEST_F(Lifecycle, PersistentObjectsSurviveSceneSwitch) {
  GameObject* keep = world.create("keep");
  keep->addComponent<Recorder>()->label = "keep";
  GameObject* lose = world.create("lose");
  lose->addComponent<Recorder>()->label = "lose";
  Ref<GameObject> k = keep, l = lose;
  world.engine().dontDestroyOnLoad(keep);
  // Whatever name is asked for, the builder puts one object into the scene it is given. Finding
  // "fresh" below shows that it ran.
  world.engine().setSceneBuilder([](Scene& s, const std::string&) {
    s.createObject("fresh");
    return true;
  });
  world.engine().requestSceneSwitch("Next", 1);
  // By the end of this step the requested switch has been carried out.
  world.step(1);
  EXPECT_TRUE(k);
  EXPECT_FALSE(l);
  EXPECT_EQ(world.engine().activeScene().name(), "Next");
  EXPECT_NE(world.engine().find("fresh"), nullptr);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "lose.OnDestroy"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "keep.OnDestroy"), 0);
}

namespace {
struct Messenger : Component {
  int plays = 0;
  float lastArg = 0;
  void Play() { ++plays; }
  void Hit(float v) { lastArg = v; }
  // Ties names to member functions, so that sendMessage and invoke can reach them by these
  // strings.
  static void operations(OpTable<Messenger>& t) {
    t("Play", &Messenger::Play);
    t("Hit", &Messenger::Hit);
  }
};
}  // namespace

TEST_F(Lifecycle, NamedOperationsAndDelayedCalls) {
  GameObject* o = world.create("m");
  auto* m = o->addComponent<Messenger>();
  // Has no operations, so the result of 1 below counts the components that took the message, not
  // all on the object.
  o->addComponent<Quiet>();
  EXPECT_EQ(o->sendMessage("Play"), 1);
  EXPECT_EQ(o->sendMessage("Nobody"), 0);  // no receiver: ignored
  o->sendMessage("Hit", OpArg::of(2.5f));
  EXPECT_FLOAT_EQ(m->lastArg, 2.5f);

  m->invoke("Play", 0.5f);
  EXPECT_TRUE(m->isInvoking("Play"));
  o->setActive(false);  // delayed calls survive deactivation
  world.stepSeconds(0.6f);
  // One call came from sendMessage and one from the delayed invoke.
  EXPECT_EQ(m->plays, 2);
  EXPECT_FALSE(m->isInvoking());
  o->setActive(true);
  m->invokeRepeating("Play", 0.1f, 0.1f);
  // The calls fall at 0.1, 0.2, 0.3, 0.4 and 0.5 seconds. Ending at 0.55, halfway to the sixth,
  // keeps small rounding errors from changing the count.
  world.stepSeconds(0.55f);
  EXPECT_EQ(m->plays, 2 + 5);
  m->cancelInvoke("Play");
  world.stepSeconds(0.5f);
  EXPECT_EQ(m->plays, 7);
  EXPECT_FALSE(m->isInvoking("Play"));
}

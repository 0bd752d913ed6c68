// The falling row and its spikes.
#include <algorithm>

#include "BossWorld.h"
#include "bosses/FallingProjectileBullet.h"
#include "bosses/FallingProjectileBulletBullet.h"
#include "camera/CameraFollow.h"
#include "camera/Register.h"
#include "combat/Projectile.h"

namespace bosstest {
namespace {

class FallingRowTest : public BossWorld {
 protected:
  void SetUp() override {
    BossWorld::SetUp();
    spike = templ("FallingSpike");
    blast = templ("SpikeBlast");
  }
  FallingProjectileBullet* row(host::Vec2 at, const std::string& fields) {
    launcher("FallingRow", at, fields);
    world.step(2);  // the launch, and the row's first frame
    return live(templ("FallingRow")).front()->getComponent<FallingProjectileBullet>();
  }
  std::vector<float> spikeXs() const {
    std::vector<float> xs;
    for (host::GameObject* s : live(spike)) xs.push_back(at(s).x);
    std::sort(xs.begin(), xs.end());
    return xs;
  }
  host::GameObject* spike = nullptr;
  host::GameObject* blast = nullptr;
};

TEST_F(FallingRowTest, RowIsCentredWhereItWasMadeAndFallsAfterItsDelay) {
  ground();
  hero({30, 0});
  row({10, 6}, R"(, "numberBullet": 4, "space": 1.5, "delay": 1, "speed": 10)");
  const std::vector<float> xs = spikeXs();
  ASSERT_EQ(xs.size(), 4u);
  const float want[] = {7.75f, 9.25f, 10.75f, 12.25f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(xs[static_cast<size_t>(i)], want[i], 1e-4f);
  seconds(0.9f);
  for (host::GameObject* s : live(spike)) EXPECT_FLOAT_EQ(at(s).y, 6) << "still hanging";
  seconds(0.2f);
  for (host::GameObject* s : live(spike)) {
    EXPECT_LT(at(s).y, 6) << "falling";
    EXPECT_NEAR(s->transform().eulerAngles().z, 270, 0.01f) << "turned to point down";
  }
  // Each spike ends on the ground; the row goes with its last one.
  seconds(1);
  EXPECT_TRUE(live(spike).empty());
  EXPECT_TRUE(live(templ("FallingRow")).empty());
  EXPECT_EQ(handedOut(blast), 4);
  EXPECT_EQ(liveBossShots(), 0);
}

TEST_F(FallingRowTest, SpikesOfOneRowPassThroughEachOther) {
  ground();
  hero({30, 0});
  row({0, 4}, R"(, "numberBullet": 3, "space": 0, "delay": 0.1, "speed": 10)");
  seconds(0.3f);
  // Still falling together: none ended on another.
  EXPECT_EQ(live(spike).size(), 3u);
  seconds(0.5f);
  EXPECT_TRUE(live(spike).empty());
  EXPECT_EQ(handedOut(blast), 3) << "each on the ground";
}

TEST_F(FallingRowTest, DartShootsDownAFallingSpikeButNotAHangingOne) {
  ground();
  hero({-6, 0});
  host::GameObject* dartTemplate = host::Resources::loadTemplate("prefabs/combat/Dart");
  Projectile::Preload(dartTemplate, 2);
  struct Case {
    const char* what;
    const char* row;
    bool shotDown;
  } cases[] = {{"hanging", R"(, "numberBullet": 1, "delay": 10)", false},
               {"falling slowly", R"(, "numberBullet": 1, "delay": 0, "speed": 0.3)", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    row({0, 1}, c.row);
    host::GameObject* dart = SpawnSystemHelper::GetNextObject(dartTemplate, false);
    dart->transform().setPosition({-3, 1, 0});
    dart->getComponent<Projectile>()->Initialize(player->gameObject(), {1, 0}, {0, 0}, false, false, 30, 10);
    dart->setActive(true);
    seconds(0.6f);
    EXPECT_FALSE(dart->activeSelf()) << "the dart met the spike";
    EXPECT_EQ(live(spike).empty(), c.shotDown);
    EXPECT_EQ(handedOut(blast), c.shotDown ? 1 : 0);
    for (host::GameObject* s : live(spike)) s->setActive(false);
    for (host::GameObject* r : live(templ("FallingRow"))) r->setActive(false);
  }
}

TEST_F(FallingRowTest, FastSpikeEndsOnAOneWayPlankWithOneBlast) {
  ground();
  hero({30, 0});
  testlevel::plank(world, -2, 2, 2);
  row({0, 8}, R"(, "numberBullet": 1, "delay": 0, "speed": 30)");
  seconds(1);
  EXPECT_TRUE(live(spike).empty());
  ASSERT_EQ(handedOut(blast), 1);
  const host::GameObject* copy = pool->instantiatedObjects[blast->instanceId()][0].get();
  EXPECT_NEAR(at(copy).y, 2, 0.6f) << "on the plank, not on the ground below it";
}

TEST_F(FallingRowTest, SpikeHittingTheHeroHurtsOnceAndNamesItself) {
  ground();
  hero({0, 0});
  row({0, 5}, R"(, "numberBullet": 1, "delay": 0, "speed": 30)");
  seconds(0.5f);
  EXPECT_EQ(player->Health(), 80);
  EXPECT_EQ(player->hurtBy(), "FallingSpike");
  EXPECT_EQ(handedOut(blast), 1);
}

TEST_F(FallingRowTest, SpikeOverAPitIsRemovedBelowTheCameraLimitOrAfterFiveSeconds) {
  registerCameraComponents();
  hero({30, 0});
  struct Case {
    const char* what;
    bool camera;
    float endsBy;
  } cases[] = {{"below the camera's lower limit", true, 1.2f}, {"after its lifetime", false, 5.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::GameObject* cam = nullptr;
    if (c.camera) {
      cam = world.create("Camera");
      cam->addComponent<CameraFollow>()->limitDown = -20;
    }
    row({0, 5}, R"(, "numberBullet": 1, "delay": 0, "speed": 30)");
    seconds(c.endsBy - 0.2f);
    EXPECT_EQ(live(spike).empty(), c.camera) << "a spike without a camera falls on";
    seconds(0.4f);
    EXPECT_TRUE(live(spike).empty());
    EXPECT_TRUE(live(templ("FallingRow")).empty());
    EXPECT_EQ(handedOut(blast), 0) << "nothing was hit";
    if (cam) world.engine().destroy(cam);
    world.step(1);
  }
}

}  // namespace
}  // namespace bosstest

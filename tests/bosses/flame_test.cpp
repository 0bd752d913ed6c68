// The super-attack flame.
#include "BossWorld.h"
#include "bosses/Boss_SuperAttackFlame.h"
#include "host/core/Log.h"
#include "host/core/Project.h"

namespace bosstest {
namespace {

class FlameTest : public BossWorld {
 protected:
  void SetUp() override {
    BossWorld::SetUp();
    ground();
    flame = templ("SuperFlame");
  }
  host::GameObject* flame = nullptr;
};

TEST_F(FlameTest, HeroStandingInTheFlameIsHurtOnce) {
  hero({2, 0});
  launcher("SuperFlame", {-10, 6});
  world.step(2);  // the launch, and the flame's first frame
  ASSERT_EQ(live(flame).size(), 1u);
  EXPECT_NEAR(at(live(flame)[0]).x, 2, 1e-4f) << "settled under the hero";
  EXPECT_NEAR(at(live(flame)[0]).y, 0, 1e-4f);
  seconds(0.9f);
  EXPECT_EQ(player->Health(), 100) << "not burning yet";
  seconds(2.1f);
  EXPECT_EQ(player->Health(), 80);
  EXPECT_EQ(player->hurtBy(), "SuperFlame");
  seconds(1);
  EXPECT_TRUE(live(flame).empty()) << "spent, its particles gone";
}

TEST_F(FlameTest, FlameIsHarmlessWithNoGroundUnderTheHeroOrToAHidingHero) {
  struct Case {
    const char* what;
    host::Vec2 feet;
    const char* layer;
  } cases[] = {{"no ground within 10", {0, 12}, "Player"}, {"on the hiding layer", {0, 0}, "HidingZone"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hero(c.feet);
    launcher("SuperFlame", {0, 0});
    // The player puts its own layer back every frame: set it again before each physics step.
    const int layer = host::LayerMask::NameToLayer(c.layer);
    for (int frame = 0; frame < 90; ++frame) {
      player->gameObject()->setLayer(layer);
      world.step(1);
    }
    EXPECT_EQ(player->Health(), 100);
    seconds(2);
    EXPECT_TRUE(live(flame).empty());
    for (const host::LogLine& line : host::Log::captured())  // (the test's hero has no animator)
      if (line.text.find("no Animator") == std::string::npos) EXPECT_NE(line.level, host::LogLevel::Error) << line.text;
    world.engine().destroy(player->gameObject());
    world.step(1);
  }
}

}  // namespace
}  // namespace bosstest

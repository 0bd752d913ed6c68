#include <gtest/gtest.h>

#include "host/ads/HouseAdService.h"
#include "host/components/HouseAdOverlay.h"
#include "host/components/Keyboard.h"
#include "host/render/DrawList.h"
#include "support/TestWorld.h"

using namespace host;

namespace {
class HouseAdOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.sdkKey = "test-key";
    settings.rewardedAdUnitId = "rewarded-unit";
    // With no latency, a single update after load() is enough to make the ad ready.
    settings.loadLatencySeconds = 0;
    service = std::make_unique<HouseAdService>(settings, HouseAdOptions{1, false});
    service->setSdkKey("test-key");
    service->initialize([] {});
    service->update(0.1f);
    Keyboard::install(&input);
  }
  // The installed pointer refers to this fixture's own input, so it must be cleared before the
  // fixture is destroyed.
  void TearDown() override { Keyboard::install(nullptr); }
  test::TestWorld world;
  AdSettings settings;
  std::unique_ptr<HouseAdService> service;
  Input input;
};
}  // namespace

TEST_F(HouseAdOverlayTest, DrawsNothingUntilACardShowsThenTheCardAndATapOnCloseEndsIt) {
  HouseAdOverlay overlay(*service);
  DrawList list;
  overlay.paint(list, 1280, 720);
  EXPECT_TRUE(list.empty());

  service->load(AdFormat::Rewarded, "rewarded-unit");
  service->update(0.1f);
  ASSERT_TRUE(service->isReady(AdFormat::Rewarded, "rewarded-unit"));
  service->show(AdFormat::Rewarded, "rewarded-unit");
  service->update(0.1f);
  ASSERT_TRUE(service->view().cardVisible);
  overlay.paint(list, 2400, 1080);  // any output size: laid out from the 1280x720 reference
  // Shade, card, frame, title, countdown, close button and its cross.
  EXPECT_EQ(list.size(), 7u);

  // A touch on the close button, in reference coordinates, reaches the service.
  const Rect close = service->view().closeButton;
  // The order matters: the frame is opened, the touch recorded, the overlay reads it in
  // frameStart(), and the next update lets the service act on it.
  input.beginFrame();
  input.setScreen({1280, 720});
  input.pointerDown(1, close.center());
  overlay.frameStart();
  service->update(0.1f);
  EXPECT_FALSE(service->view().cardVisible);
}

// An interstitial counts its close button down first; then Escape, Back or pad B close it. While
// the game is held, the game's input is still and the overlay reads the player's own.
TEST_F(HouseAdOverlayTest, InterstitialClosesByKeyOnlyAfterItsCloseCountdown) {
  settings.interstitialAdUnitId = "inter-unit";
  settings.closeDelaySeconds = 3;
  for (const char* key : {"Escape", "AC Back", "Pad B"}) {
    SCOPED_TRACE(key);
    service = std::make_unique<HouseAdService>(settings, HouseAdOptions{1, false});
    service->setSdkKey("test-key");
    service->initialize([] {});
    service->update(0.1f);
    service->load(AdFormat::Interstitial, "inter-unit");
    service->update(0.1f);
    HouseAdOverlay overlay(*service);
    service->show(AdFormat::Interstitial, "inter-unit");
    service->update(1.0f);
    EXPECT_FLOAT_EQ(service->view().closeSecondsLeft, 2.0f);
    DrawList list;
    overlay.paint(list, 1280, 720);
    EXPECT_EQ(list.size(), 6u) << "shade, card, frame, title, the button and its count";

    Keyboard::hold(true);
    auto press = [&] {
      input.beginFrame();
      input.keyDown(key);
      world.step(1);
      overlay.frameStart();
      input.beginFrame();
      input.keyUp(key);
    };
    press();
    EXPECT_FALSE(Keyboard::state().held(key)) << "the held game does not see the key";
    EXPECT_TRUE(service->view().cardVisible) << "not closable yet";
    EXPECT_FALSE(service->pressClose());
    service->update(2.0f);
    EXPECT_EQ(service->view().closeSecondsLeft, 0.0f);
    press();
    EXPECT_FALSE(service->view().cardVisible);
    Keyboard::hold(false);
  }
}

/*
 * Runs the ad overlay against a real ad service and checks both directions between them. The
 * card's state goes from the service's view into a draw list, and a tap goes from the input
 * through the overlay back to the service. The service moves on only in update(), so each request
 * is followed by one before its result is checked.
 */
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

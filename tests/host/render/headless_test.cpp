// The headless backend: the reference scene through HeadlessRenderer and its PNG writer, and the
// window stand-in's focus handling.
#include <gtest/gtest.h>

#include "TestScene.h"
#include "host/core/Log.h"
#include "host/headless/HeadlessRenderer.h"
#include "host/headless/HeadlessWindow.h"
#include "host/input/Input.h"

namespace host {
namespace {

TEST(HeadlessRenderer, SavesTheSameSceneAsThePainterReference) {
  Log::setEcho(false);
  PictureCache pictures(rendertest::dataDir());
  HeadlessRenderer renderer(pictures, rendertest::kWidth, rendertest::kHeight);
  EXPECT_EQ(renderer.outputSize(), (Vec2{320, 180}));
  rendertest::Scene scene;
  // The draw lists hold picture ids handed out by this cache, so the scene must be built with the
  // same one the renderer was given.
  scene.build(pictures);
  renderer.render(scene.camera, scene.world, &scene.overlay, scene.effects);
  ASSERT_TRUE(renderer.savePng("headless_scene.png"));
  rendertest::SurfacePtr saved = rendertest::loadPng("headless_scene.png");
  rendertest::SurfacePtr ref = rendertest::loadPng(rendertest::referencePath());
  // The comparison dereferences both surfaces, so an unreadable picture has to end the test here.
  ASSERT_TRUE(saved && ref);
  rendertest::Difference d = rendertest::compare(saved.get(), ref.get());
  // 57600 / 200 = 288 pixels may have a channel off by more than the default tolerance of 24.
  EXPECT_LE(d.differing, rendertest::kWidth * rendertest::kHeight / 200);
  // PNG is lossless, so this pixel must match exactly, alpha included.
  EXPECT_EQ(renderer.pixel(0, 0), rendertest::pixelAt(saved.get(), 0, 0));

  // Capture starts after the successful save, so the count covers the failing one alone.
  Log::startCapture();
  EXPECT_FALSE(renderer.savePng("/no/such/folder/shot.png"));
  EXPECT_EQ(Log::countContaining("/no/such/folder/shot.png"), 1);
  Log::stopCapture();
  Log::clearCaptured();
  Log::setEcho(true);
}

TEST(HeadlessWindow, LosingFocusReleasesKeysAndTellsTheGame) {
  HeadlessWindow window({640, 360});
  Input input;
  std::vector<bool> calls;
  window.setFocusCallback([&](bool focused) { calls.push_back(focused); });
  EXPECT_TRUE(window.pumpEvents(input));
  EXPECT_EQ(input.screenSize(), (Vec2{640, 360}));
  input.keyDown("Right");
  input.beginFrame();
  // No keyUp is sent: losing focus by itself must end the hold and report the release, without
  // another beginFrame.
  window.simulateFocus(false, input);
  EXPECT_FALSE(input.held("Right"));
  EXPECT_TRUE(input.released("Right"));
  window.simulateFocus(true, input);
  // One call per change, in order; the earlier pumpEvents added none.
  EXPECT_EQ(calls, (std::vector<bool>{false, true}));
  window.requestQuit();
  EXPECT_FALSE(window.pumpEvents(input));
}

}  // namespace
}  // namespace host

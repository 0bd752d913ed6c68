/*
 * Drives the input state by hand, frame by frame, and checks keys and pointers. A down or up call
 * sets an edge that lasts until the next beginFrame, while held lasts from down to release. Key
 * names are turned into ids on first use, and both forms can be asked about.
 */
#include <gtest/gtest.h>

#include "host/input/Input.h"

namespace host {
namespace {

TEST(Input, EdgesLastOneFrameAndHeldLastsUntilRelease) {
  Input in;
  KeyId left = in.keyId("Left");
  in.beginFrame();
  in.keyDown("Left");
  EXPECT_TRUE(in.pressed(left));
  EXPECT_TRUE(in.held(left));
  EXPECT_TRUE(in.anyKeyPressed());

  in.beginFrame();
  in.keyDown("Left");  // a repeat: no new press
  EXPECT_FALSE(in.pressed(left));
  EXPECT_TRUE(in.held(left));
  EXPECT_FALSE(in.anyKeyPressed());

  in.beginFrame();
  in.keyUp("Left");
  EXPECT_TRUE(in.released(left));
  EXPECT_FALSE(in.held(left));

  in.beginFrame();
  EXPECT_FALSE(in.released(left));
  in.keyUp("Left");  // up without down: nothing
  EXPECT_FALSE(in.released(left));
}

// Both edges are kept until the next frame, so a tap too short to be seen as held is still
// noticed.
TEST(Input, ATapWithinOneFrameIsPressedAndReleasedButNotHeld) {
  Input in;
  in.keyDown("Space");
  in.keyUp("Space");
  EXPECT_TRUE(in.pressed("Space"));
  EXPECT_TRUE(in.released("Space"));
  EXPECT_FALSE(in.held("Space"));
  in.beginFrame();
  EXPECT_FALSE(in.pressed("Space"));
  EXPECT_FALSE(in.released("Space"));
}

TEST(Input, NamesAreInternedOnceAndCompareWithoutCase) {
  Input in;
  EXPECT_EQ(in.findKey("Left Ctrl"), Input::kUnknownKey) << "asking does not intern";
  EXPECT_FALSE(in.held("Left Ctrl"));
  KeyId ctrl = in.keyId("Left Ctrl");
  EXPECT_EQ(in.keyId("left ctrl"), ctrl);
  EXPECT_EQ(in.findKey("LEFT CTRL"), ctrl);
  // The spelling used first is the one kept for display; later spellings only find the same id.
  EXPECT_EQ(in.keyName(ctrl), "Left Ctrl");
  EXPECT_NE(in.keyId("R"), ctrl);
  in.keyDown("r");
  EXPECT_TRUE(in.held("R"));
}

TEST(Input, ReleaseAllLetsGoOfEverything) {
  Input in;
  in.keyDown("Right");
  in.keyDown("Pad A");
  in.pointerDown(0, {10, 10});
  // Ends the frame of the presses, so releaseAll is tested on input that is merely held over from
  // an earlier frame.
  in.beginFrame();
  in.releaseAll();
  EXPECT_TRUE(in.released("Right"));
  EXPECT_TRUE(in.released("Pad A"));
  EXPECT_FALSE(in.held("Right"));
  ASSERT_NE(in.pointer(0), nullptr);
  EXPECT_TRUE(in.pointer(0)->released);
}

TEST(Input, PointersReportEdgesMovesAndReferencePositions) {
  Input in;
  // The scale is 2560 / 1280 = 2 across and 1440 / 720 = 2 down, so pixel (200, 100) becomes
  // reference (100, 50).
  in.setScreen({2560, 1440});  // twice the reference: reference = pixel / 2
  in.pointerDown(3, {200, 100});
  const Pointer* p = in.pointer(3);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->pressed && p->held && !p->moved);
  EXPECT_EQ(p->reference, (Vec2{100, 50}));

  in.beginFrame();
  in.pointerMove(3, {220, 100});
  // The pointer is looked up again after each change instead of trusting the earlier address.
  p = in.pointer(3);
  EXPECT_TRUE(p->moved && !p->pressed);
  in.pointerMove(7, {1, 1});  // a pointer that is not down: ignored
  EXPECT_EQ(in.pointers().size(), 1u);

  in.beginFrame();
  in.pointerUp(3, {230, 100});
  p = in.pointer(3);
  EXPECT_TRUE(p->released && !p->held);
  // The release carries its own position, which replaces the one from the last move.
  EXPECT_EQ(p->pixel, (Vec2{230, 100}));
  in.beginFrame();
  EXPECT_EQ(in.pointer(3), nullptr) << "gone the frame after its release";

  // No pointer is left at this stage, so the loop offers three more than fit, and the extra ones
  // must be dropped.
  for (int id = 0; id < Input::kMaxPointers + 3; ++id) in.pointerDown(id, {0, 0});
  EXPECT_EQ(in.pointers().size(), static_cast<std::size_t>(Input::kMaxPointers));
}

}  // namespace
}  // namespace host

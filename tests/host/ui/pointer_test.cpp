// Pointer events: multi-touch buttons, sliding between buttons, what lies on top, disabled buttons
// and groups, and the operations wired in data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "host/core/TypeInfo.h"

namespace {
using namespace host;
using uitest::UiWorld;

// Shared by every Recorder and in the order the events were heard. It outlives each test's world,
// so SetUp empties it.
std::vector<std::string> g_events;

// Writes every pointer event it hears as "Object:event:pointer".
class Recorder : public Component, public IPointerHandler {
 public:
  void OnPointerEnter(const PointerEvent& e) override { note("enter", e); }
  void OnPointerExit(const PointerEvent& e) override { note("exit", e); }
  void OnPointerDown(const PointerEvent& e) override { note("down", e); }
  void OnPointerUp(const PointerEvent& e) override { note("up", e); }
  void OnPointerClick(const PointerEvent& e) override { note("click", e); }

 private:
  // Puts the object's name first, so a press of pointer 1 on the left button reads "Left:down:1"
  // and one list can check order across several widgets.
  void note(const char* what, const PointerEvent& e) {
    g_events.push_back(gameObject()->name() + ":" + what + ":" + std::to_string(e.pointerId));
  }
};

// The receiving end of operations named in data.
class Receiver : public Component {
 public:
  void Play() { calls.push_back("Play"); }
  void RangeAttack(bool power) { calls.push_back(power ? "RangeAttack(true)" : "RangeAttack(false)"); }
  void SetLevel(float v) { calls.push_back("SetLevel(" + std::to_string(static_cast<int>(v * 100)) + ")"); }
  // The strings here are what "op" in the data is matched against; a name left out, such as
  // "Missing" below, can't be called.
  static void operations(OpTable<Receiver>& t) {
    t("Play", &Receiver::Play);
    t("RangeAttack", &Receiver::RangeAttack);
    t("SetLevel", &Receiver::SetLevel);
  }
  // Static, so a test reads the calls without finding the component that the data created. The
  // list survives from test to test and has to be cleared before use.
  static inline std::vector<std::string> calls;
};

// Two 200 x 200 buttons on a 1280 x 720 output, where one canvas unit is one pixel: Left spans x
// 100..300, Right x 400..600, both y 100..300. Each carries a Recorder beside its Button, so raw
// pointer events and completed clicks are checked separately.
class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    Receiver::calls.clear();
    canvas = w.canvas();
    left = w.button(canvas, "Left", {100, 100}, {200, 200});
    right = w.button(canvas, "Right", {400, 100}, {200, 200});
    left->gameObject()->addComponent<Recorder>();
    right->gameObject()->addComponent<Recorder>();
    left->addListener([this] { ++leftClicks; });
    right->addListener([this] { ++rightClicks; });
    w.step();  // laid out once: touches hit what was drawn
  }
  // Reads the tint from the image on the button's own object, so the button must have a UiImage,
  // as those made by UiWorld::button do.
  Color tintOf(Button* b) { return b->getComponent<UiImage>()->stateTint(); }

  UiWorld w;
  GameObject* canvas = nullptr;
  Button* left = nullptr;
  Button* right = nullptr;
  int leftClicks = 0, rightClicks = 0;
};

TEST_F(PointerTest, TwoTouchesWorkTheirOwnButtonsAndSlidingOffCancelsTheClick) {
  w.input.pointerDown(1, UiWorld::px(200, 200));
  w.input.pointerDown(2, UiWorld::px(500, 200));
  w.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"Left:enter:1", "Left:down:1", "Right:enter:2", "Right:down:2"}));
  EXPECT_TRUE(left->isPressed());
  EXPECT_TRUE(right->isPressed());
  EXPECT_EQ(tintOf(left), left->pressedColor);
  EXPECT_EQ(tintOf(right), right->pressedColor);

  g_events.clear();
  w.input.pointerMove(2, UiWorld::px(900, 200));  // off the right button, onto nothing
  w.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"Right:exit:2"}));
  EXPECT_FALSE(right->isPressed());
  EXPECT_TRUE(left->isPressed());

  g_events.clear();
  w.input.pointerUp(2, UiWorld::px(900, 200));
  // Lifted a little away from where it went down, but still inside Left, so it counts as a click.
  w.input.pointerUp(1, UiWorld::px(210, 190));
  w.step();
  // Pointer 1 comes first although pointer 2 was lifted first. Right still gets the up for the
  // press it took, but no click, and no second exit since it was already left.
  EXPECT_EQ(g_events, (std::vector<std::string>{"Left:up:1", "Left:click:1", "Left:exit:1", "Right:up:2"}));
  EXPECT_EQ(leftClicks, 1);
  EXPECT_EQ(rightClicks, 0);
  EXPECT_EQ(tintOf(left), left->normalColor);
  EXPECT_EQ(tintOf(right), right->normalColor);
}

TEST_F(PointerTest, ATouchSlidingAcrossButtonsLeavesOneAndEntersTheNext) {
  w.input.pointerDown(1, UiWorld::px(200, 200));
  w.step();
  w.input.pointerMove(1, UiWorld::px(500, 200));
  w.step();
  w.input.pointerUp(1, UiWorld::px(500, 200));
  w.step();
  // The up goes to Left, which took the press, while the exit goes to Right, which the touch was
  // over. Right was entered without a down, so neither button clicks.
  EXPECT_EQ(g_events, (std::vector<std::string>{"Left:enter:1", "Left:down:1", "Left:exit:1", "Right:enter:1",
                                                "Left:up:1", "Right:exit:1"}));
  EXPECT_EQ(leftClicks + rightClicks, 0);
}

TEST_F(PointerTest, TheMouseTapsAsPointerZeroWithinOneFrame) {
  // Both events are fed before a single step, so a tap shorter than a frame must still produce the
  // whole sequence from enter to exit.
  w.input.pointerDown(0, UiWorld::px(500, 150));
  w.input.pointerUp(0, UiWorld::px(500, 150));
  w.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"Right:enter:0", "Right:down:0", "Right:up:0", "Right:click:0",
                                                "Right:exit:0"}));
  EXPECT_EQ(rightClicks, 1);
}

TEST_F(PointerTest, ADisabledButtonIgnoresTouchesButOtherHandlersStillHear) {
  left->interactable = false;
  // The tint follows the flag only once a frame has run.
  w.step();
  EXPECT_EQ(tintOf(left), left->disabledColor);
  w.input.pointerDown(1, UiWorld::px(200, 200));
  w.step();
  w.input.pointerUp(1, UiWorld::px(200, 200));
  w.step();
  EXPECT_EQ(leftClicks, 0);
  EXPECT_EQ(tintOf(left), left->disabledColor);
  left->click();  // nor from code
  EXPECT_EQ(leftClicks, 0);
  EXPECT_EQ(g_events.size(), 5u);  // the recorder next to it: enter, down, up, click, exit
}

TEST_F(PointerTest, ANonInteractableGroupStopsEveryEventButStillCoversWhatIsBelow) {
  // A panel over the left button, holding a button of its own, in a group that is switched off.
  GameObject* panel = w.image(canvas, "Panel", {0, 0}, {700, 400});
  // The panel records too, so the empty event list below shows that the group silences its own
  // object as well as Left underneath.
  panel->addComponent<Recorder>();
  auto* group = panel->addComponent<CanvasGroup>();
  group->interactable = false;
  Button* inner = w.button(panel, "Inner", {100, 100}, {50, 50});
  int innerClicks = 0;
  inner->addListener([&] { ++innerClicks; });
  w.step();
  // The inner button's own flag is still on; the disabled tint comes from the group on its parent.
  EXPECT_EQ(inner->getComponent<UiImage>()->stateTint(), inner->disabledColor);

  // Inner spans 100..150 both ways, so (120, 120) hits it, while (200, 200) hits bare panel with
  // Left beneath.
  for (Vec2 at : {UiWorld::px(120, 120), UiWorld::px(200, 200)}) {  // the inner button; the left one below
    w.input.pointerDown(1, at);
    w.step();
    w.input.pointerUp(1, at);
    w.step();
  }
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(innerClicks + leftClicks, 0);

  // Touches pass through a group that does not block them.
  group->blocksRaycasts = false;
  // Runs a frame with the new setting before the touch, as SetUp does after building the buttons.
  w.step();
  w.input.pointerDown(1, UiWorld::px(200, 200));
  w.input.pointerUp(1, UiWorld::px(200, 200));
  w.step();
  EXPECT_EQ(leftClicks, 1);
}

TEST_F(PointerTest, TheTopmostWidgetTakesTheTouch) {
  // A later sibling covers the left button; a canvas of higher order covers the right one, one of
  // lower order made later lies under it.
  GameObject* cover = w.image(canvas, "Cover", {150, 150}, {50, 50});
  cover->addComponent<Recorder>();
  GameObject* top = w.image(w.canvas("Overlay", 5), "Top", {450, 150}, {50, 50});
  top->addComponent<Recorder>();
  // Made last but with order -1, so this fails if canvases are stacked by creation instead of
  // sortingOrder.
  GameObject* hidden = w.image(w.canvas("Backdrop", -1), "Hidden", {500, 200}, {50, 50});
  hidden->addComponent<Recorder>();
  // A caption on the right button and a picture inside it: neither takes its touches.
  GameObject* caption = w.widget(canvas, "Caption", {400, 100}, {200, 200});
  caption->addComponent<UiText>()->text = "GO";
  // Placed relative to the button's corner at (400, 100), so it covers 410..430 by 110..130 on the
  // canvas; the tap at (415, 115) lands on it.
  w.image(right->gameObject(), "Icon", {10, 10}, {20, 20});
  w.step();
  EXPECT_EQ(w.ui->widgetAt(UiWorld::px(160, 160)), cover);
  EXPECT_EQ(w.ui->widgetAt(UiWorld::px(460, 160)), top);
  EXPECT_EQ(w.ui->widgetAt(UiWorld::px(510, 210)), right->gameObject());

  for (Vec2 at : {UiWorld::px(160, 160), UiWorld::px(460, 160), UiWorld::px(510, 210), UiWorld::px(415, 115)}) {
    w.input.pointerDown(1, at);
    w.input.pointerUp(1, at);
    w.step();
  }
  EXPECT_EQ(leftClicks, 0);
  EXPECT_EQ(rightClicks, 2);  // above the backdrop, and through the icon (its parent handles it)
  // Four taps of five events each (enter, down, up, click, exit), so each tap starts at a multiple
  // of five. The assert guards the indexing that follows.
  ASSERT_EQ(g_events.size(), 20u);
  EXPECT_EQ(g_events[0], "Cover:enter:1");
  EXPECT_EQ(g_events[5], "Top:enter:1");
  EXPECT_EQ(g_events[10], "Right:enter:1");
  EXPECT_EQ(g_events[15], "Right:enter:1");
}

TEST_F(PointerTest, AScaledAndTurnedWidgetIsHitWhereItIsDrawn) {
  GameObject* dial = w.image(canvas, "Dial", {800, 300}, {100, 100});
  // The helper pins the bottom-left corner. Moving the pivot to the middle, and the position with
  // it, keeps the dial in place but makes it turn and scale about its centre.
  dial->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  dial->getComponent<RectTransform>()->anchoredPosition = {850, 350};  // centred on (850, 350)
  dial->transform().setLocalEulerAngles({0, 0, 45});
  dial->transform().setLocalScale({2, 2, 1});
  w.step();
  // Scaled, the half side is 100, so the tips reach 141 from the centre; this point is 130 up,
  // just inside.
  EXPECT_EQ(w.ui->widgetAt(UiWorld::px(850, 480)), dial);       // a tip of the diamond, 141 up
  // 90 across and 90 up add to 180, past the 141 that the diamond's edge allows, though each alone
  // is within the bounding box.
  EXPECT_EQ(w.ui->widgetAt(UiWorld::px(940, 440)), nullptr);     // a corner of its bounds
}

TEST_F(PointerTest, AButtonSwitchedOffWhilePressedGetsNoMoreEvents) {
  w.input.pointerDown(1, UiWorld::px(200, 200));
  w.step();
  // Switched off between press and release, so the up arrives when its receiver is inactive: no
  // up, click or exit is heard.
  left->gameObject()->setActive(false);
  w.input.pointerUp(1, UiWorld::px(200, 200));
  w.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"Left:enter:1", "Left:down:1"}));
  left->gameObject()->setActive(true);
  w.step();
  // The press must not survive being switched off, or the button would come back looking held.
  EXPECT_FALSE(left->isPressed());
  EXPECT_EQ(tintOf(left), left->normalColor);
}

TEST(UiData, ButtonsAndTriggersCallTheOperationsNamedInData) {
  UiWorld w;
  Receiver::calls.clear();
  // Has to come before fromJson, which finds component types by name.
  registerComponent<Receiver>();
  GameObject* root = w.world.fromJson(R"({
    "name": "Hud",
    "components": [{"type": "Canvas"}],
    "children": [
      {"name": "Controls", "components": [{"type": "Receiver"}]},
      {"name": "Pause", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [10, -10], "sizeDelta": [80, 80]},
        {"type": "UiImage", "color": "#ffffff80"},
        {"type": "Button", "onClick": [{"target": {"object": "Controls"}, "op": "Play"}]}]},
      {"name": "Dart", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
         "anchoredPosition": [-10, 10], "sizeDelta": [120, 120]},
        {"type": "UiImage", "fillMethod": "Radial", "fillAmount": 0.5},
        {"type": "PointerTrigger",
         "onPointerDown": [{"target": {"object": "Controls", "component": "Receiver"}, "op": "RangeAttack", "arg": false}],
         "onPointerUp": [{"target": {"object": "Controls"}, "op": "RangeAttack", "arg": true},
                         {"target": {"object": "Controls"}, "op": "Missing"}]}]}
    ]})");
  ASSERT_NE(root, nullptr);
  // The unknown operation "Missing" is no loading error; it is reported only when the trigger
  // fires.
  EXPECT_EQ(w.world.errorCount(), 0) << w.world.logText();
  w.step();

  // Pause hangs from the top-left corner, spanning x 10..90 and y 630..710, so this is its centre.
  w.input.pointerDown(0, UiWorld::px(50, 670));  // the pause button, top-left
  w.input.pointerUp(0, UiWorld::px(50, 670));
  // Dart spans x 1150..1270 and y 10..130. Pointer 3 goes down in the same frame as the mouse tap,
  // and each reaches its own widget.
  w.input.pointerDown(3, UiWorld::px(1210, 70));  // the dart button, bottom-right
  w.step();
  w.input.pointerUp(3, UiWorld::px(1210, 70));
  w.step();
  // "Play" arrives though its target names only an object, and the two "arg" values reach the bool
  // parameter, false on down and true on up.
  EXPECT_EQ(Receiver::calls, (std::vector<std::string>{"Play", "RangeAttack(false)", "RangeAttack(true)"}));
  EXPECT_EQ(w.world.logCount("nothing on the target has the operation 'Missing'"), 1);
}

TEST(UiData, BadWidgetDataIsReportedByFieldAndTheRestStillLoads) {
  UiWorld w;
  GameObject* root = w.world.fromJson(R"({
    "name": "Hud",
    "components": [{"type": "Canvas"}, {"type": "UiImage", "fillMethod": "Spiral"},
                   {"type": "UiText", "alignment": 12, "text": "kept"},
                   {"type": "Button", "onClick": [{"op": "Play", "colour": 1}, {"target": {"object": "."}}]}]
  })");
  // Four faults in the data and still an object: bad fields are logged, not fatal to the load.
  ASSERT_NE(root, nullptr);
  std::string log = w.world.logText();
  EXPECT_NE(log.find("'fillMethod'"), std::string::npos) << log;
  EXPECT_NE(log.find("'alignment'"), std::string::npos) << log;
  // From the second onClick entry, which has a target but no operation; the first has an operation
  // and a stray field.
  EXPECT_NE(log.find("needs \"op\""), std::string::npos) << log;
  EXPECT_NE(log.find("unknown field 'colour'"), std::string::npos) << log;
  EXPECT_EQ(root->getComponent<UiText>()->text, "kept");
  // The partly loaded widgets must also get through a frame.
  w.step();
}

}  // namespace

// Keyboard and gamepad focus: the front panel's first button, moving by direction and Tab, pressing,
// going back, panels in front of others, keys the focus used kept from the game, and the frame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UiTestWorld.h"

namespace {
using namespace host;
using uitest::UiWorld;

// A panel of buttons in a grid that count their clicks; "Back" is the cancel button.
struct Panel {
  GameObject* root = nullptr;
  FocusScope* scope = nullptr;
  std::vector<Button*> buttons;
  std::vector<int> clicks;
};

class FocusTest : public ::testing::Test {
 protected:
  // Buttons named by `names`, three to a row, 200 units apart, rows 150 apart from the top.
  Panel panel(GameObject* canvas, const std::string& name, std::vector<std::string> names) {
    Panel p;
    p.root = ui.widget(canvas, name, {0, 0}, {1280, 720});
    p.scope = p.root->addComponent<FocusScope>();
    p.clicks.assign(names.size(), 0);
    for (size_t i = 0; i < names.size(); ++i) {
      Button* b = ui.button(p.root, names[i], {100.0f + 200.0f * static_cast<float>(i % 3), 500.0f - 150.0f * static_cast<float>(i / 3)}, {150, 100});
      int* count = &clicks_[name + "/" + names[i]];
      b->addListener([count] { ++*count; });
      p.buttons.push_back(b);
    }
    return p;
  }
  void tap(const std::string& key) {
    ui.input.keyDown(key);
    ui.step();
    ui.input.keyUp(key);
    ui.step();
  }
  std::string focused() const {
    GameObject* f = ui.ui->focused();
    return f ? f->name() : "";
  }
  int clicks(const std::string& path) { return clicks_[path]; }

  UiWorld ui;
  std::map<std::string, int> clicks_;
};

TEST_F(FocusTest, ArrowsMoveToTheNeighbourTabWrapsAndReturnPresses) {
  GameObject* canvas = ui.canvas();
  Panel p = panel(canvas, "Menu", {"A", "B", "C", "D", "E", "F"});
  p.buttons[1]->interactable = false;  // B cannot be used: it is skipped
  ui.step(2);
  EXPECT_EQ(focused(), "A");  // no first choice named: the first usable button
  struct Step {
    const char* key;
    const char* then;
  } steps[] = {{"Right", "C"}, {"Down", "F"}, {"Left", "E"}, {"Pad Up", "A"},  // B skipped on the way
               {"Up", "A"},    {"Tab", "C"},  {"Tab", "D"},  {"Pad Right", "E"}};
  for (const Step& s : steps) {
    tap(s.key);
    EXPECT_EQ(focused(), s.then) << "after " << s.key;
  }
  ui.input.keyDown("Left Shift");
  tap("Tab");
  ui.input.keyUp("Left Shift");
  EXPECT_EQ(focused(), "D");
  for (const char* key : {"Return", "Space", "Pad A", "Pad Start"}) tap(key);
  EXPECT_EQ(clicks("Menu/D"), 4);
  EXPECT_EQ(clicks("Menu/A"), 0);
}

TEST_F(FocusTest, TheFrontPanelOwnsTheFocusAndBackPressesItsCancel) {
  GameObject* canvas = ui.canvas();
  Panel under = panel(canvas, "Under", {"U1", "U2"});
  Panel over = panel(canvas, "Over", {"Yes", "No"});
  over.scope->firstSelected = over.buttons[1]->gameObject();
  over.scope->cancel = over.buttons[1]->gameObject();
  ui.step(2);
  EXPECT_EQ(focused(), "No");  // the panel's main action
  tap("Left");
  EXPECT_EQ(focused(), "Yes");
  tap("Escape");
  EXPECT_EQ(clicks("Over/No"), 1);
  EXPECT_EQ(clicks("Over/Yes"), 0);

  over.root->setActive(false);  // the question closes: the panel under it gets its first button
  ui.step(2);
  EXPECT_EQ(focused(), "U1");
  tap("Pad B");  // no cancel there: nothing happens
  EXPECT_EQ(clicks("Under/U1") + clicks("Under/U2"), 0);

  under.root->setActive(false);  // no panel: no focus, keys left alone
  ui.step(2);
  EXPECT_EQ(focused(), "");
}

TEST_F(FocusTest, KeysTheFocusActsOnAreKeptFromTheGameOthersAreNot) {
  GameObject* canvas = ui.canvas();
  Panel p = panel(canvas, "Menu", {"A", "B"});
  ui.step(2);
  // What a game object reading the keys in its Update sees.
  bool sawSpace = false, sawJ = false;
  struct Reader : Component {
    bool* space;
    bool* j;
    void Update() override {
      *space = *space || Keyboard::pressed("Space");
      *j = *j || Keyboard::pressed("J");
    }
  };
  auto* reader = ui.world.create("Reader")->addComponent<Reader>();
  reader->space = &sawSpace;
  reader->j = &sawJ;
  ui.input.keyId("J");
  tap("Space");
  tap("J");
  EXPECT_EQ(clicks("Menu/A"), 1);
  EXPECT_FALSE(sawSpace) << "the press went to the button";
  EXPECT_TRUE(sawJ);

  // A panel reading keys itself (waiting for a key to bind) switches navigation off.
  p.scope->navigation = false;
  tap("Right");
  tap("Space");
  EXPECT_EQ(focused(), "A");
  EXPECT_TRUE(sawSpace);
  EXPECT_EQ(clicks("Menu/A"), 1);
}

TEST_F(FocusTest, ButtonsOutsideTheScreenTakeNoFocus) {
  GameObject* canvas = ui.canvas();
  Panel p = panel(canvas, "Pager", {"Shown", "Away"});
  p.buttons[1]->getComponent<RectTransform>()->anchoredPosition = {1500, 500};  // a page to the right
  ui.step(2);
  tap("Right");
  tap("Tab");
  EXPECT_EQ(focused(), "Shown");
}

TEST(Focus, TheFocusedButtonIsFramed) {
  UiWorld drawn({1280, 720}, true);
  GameObject* canvas = drawn.canvas();
  GameObject* root = drawn.widget(canvas, "Menu", {0, 0}, {1280, 720});
  FocusScope* scope = root->addComponent<FocusScope>();
  drawn.button(root, "A", {100, 100}, {200, 100});  // pixels 100..300 across, 520..620 down
  drawn.step(3);
  ASSERT_NE(drawn.ui->focused(), nullptr);
  const std::uint32_t background = drawn.renderer->pixel(50, 570);
  EXPECT_NE(drawn.renderer->pixel(95, 570), background) << "left of the button";
  EXPECT_NE(drawn.renderer->pixel(200, 515), background) << "above it";
  scope->setEnabled(false);  // no focus: no frame
  drawn.step(3);
  EXPECT_EQ(drawn.renderer->pixel(95, 570), background);
}

}  // namespace

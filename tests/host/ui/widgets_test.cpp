// What the widgets draw (fills, group alpha, text size, a picture on screen), slider values and
// opacity fades.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "host/core/Time.h"

namespace {
using namespace host;
using uitest::UiWorld;

std::vector<const SpriteDraw*> spritesOf(const DrawList& list) {
  std::vector<const SpriteDraw*> out;
  for (const auto& c : list.sorted())
    if (c.kind == DrawList::Kind::Sprite) out.push_back(&list.spriteAt(c.index));
  return out;
}

TEST(UiDraw, FillsGroupAlphaAndTextReachTheDrawList) {
  UiWorld w({1920, 1080}, true);  // 1.5 pixels per canvas unit
  GameObject* canvas = w.canvas("Hud", 3);
  auto* group = w.widget(canvas, "Faded", {0, 0}, {1280, 720})->addComponent<CanvasGroup>();
  group->alpha = 0.5f;
  GameObject* faded = group->gameObject();
  auto* dial = w.image(faded, "Dial", {100, 100}, {64, 64})->getComponent<UiImage>();
  dial->sprite = "square.svg";
  dial->fillMethod = UiImage::FillMethod::Radial;
  dial->fillAmount = 0.25f;
  dial->color = {1, 0, 0, 0.8f};
  auto* bar = w.image(faded, "Bar", {300, 100}, {200, 20})->getComponent<UiImage>();  // no picture
  bar->fillMethod = UiImage::FillMethod::Horizontal;
  bar->fillAmount = 0.5f;
  auto* level = w.image(canvas, "Level", {600, 100}, {100, 100})->getComponent<UiImage>();
  level->sprite = "square.svg";
  Slider* slider = w.widget(canvas, "Slider", {0, 0}, {10, 10})->addComponent<Slider>();
  slider->fillImage = level;
  slider->setValue(0.75f);
  auto* logo = w.image(canvas, "Logo", {800, 100}, {200, 200})->getComponent<UiImage>();
  logo->sprite = "wide.svg";
  logo->preserveAspect = true;
  auto* label = w.widget(canvas, "Label", {0, 600}, {400, 100})->addComponent<UiText>();
  label->text = "Coins: 12";
  label->fontSize = 30;
  label->alignment = UiText::Alignment::MiddleRight;
  w.step();

  DrawList list;
  w.ui->layout(&list);
  std::vector<const SpriteDraw*> sprites = spritesOf(list);
  ASSERT_EQ(sprites.size(), 3u);
  EXPECT_EQ(sprites[0]->fill, Fill::Radial);
  EXPECT_FLOAT_EQ(sprites[0]->fillAmount, 0.25f);
  EXPECT_FLOAT_EQ(sprites[0]->tint.a, 0.4f);  // its own 0.8 times the group's 0.5
  EXPECT_EQ(sprites[0]->space, Space::Screen);
  EXPECT_EQ(sprites[0]->order, 3);
  // The picture's corner and extent in pixels: x 150..246, top at (720 - 164) * 1.5.
  Vec2 topLeft = sprites[0]->transform.apply({0, 0});
  Vec2 bottomRight = sprites[0]->transform.apply(sprites[0]->size);
  EXPECT_NEAR(topLeft.x, 150, 0.01f);
  EXPECT_NEAR(topLeft.y, 834, 0.01f);
  EXPECT_NEAR(bottomRight.x, 246, 0.01f);
  EXPECT_NEAR(bottomRight.y, 930, 0.01f);
  // The slider's fill picture shows its value.
  EXPECT_EQ(sprites[1]->fill, Fill::Horizontal);
  EXPECT_FLOAT_EQ(sprites[1]->fillAmount, 0.75f);
  // The 2:1 logo keeps its shape inside its square: 200 x 100, centred.
  Vec2 logoTopLeft = sprites[2]->transform.apply({0, 0});
  Vec2 logoBottomRight = sprites[2]->transform.apply(sprites[2]->size);
  EXPECT_NEAR(logoBottomRight.x - logoTopLeft.x, 300, 0.01f);
  EXPECT_NEAR(logoBottomRight.y - logoTopLeft.y, 150, 0.01f);
  EXPECT_NEAR(logoTopLeft.y, (720 - 250) * 1.5f, 0.01f);

  ASSERT_EQ(list.size(), 5u);
  for (const auto& c : list.sorted()) {
    if (c.kind == DrawList::Kind::Rect) {  // the plain bar, half filled from the left
      const RectDraw& r = list.rectAt(c.index);
      EXPECT_NEAR(r.rect.x, 450, 0.01f);
      EXPECT_NEAR(r.rect.w, 150, 0.01f);
      EXPECT_NEAR(r.rect.h, 30, 0.01f);
      EXPECT_FLOAT_EQ(r.color.a, 0.5f);
    }
    if (c.kind == DrawList::Kind::Text) {
      const DrawList::Text& t = list.textAt(c.index);
      EXPECT_EQ(list.stringOf(t), "Coins: 12");
      EXPECT_FLOAT_EQ(t.style.size, 45);  // 30 canvas units at 1.5 pixels each
      EXPECT_EQ(t.style.align, HAlign::Right);
      EXPECT_EQ(t.style.valign, VAlign::Middle);
      EXPECT_NEAR(t.style.position.x, 600, 0.01f);
      EXPECT_NEAR(t.style.position.y, (720 - 650) * 1.5f, 0.01f);
    }
  }

  // Nothing shows once empty, switched off, or faded out.
  dial->fillAmount = 0;
  level->setEnabled(false);
  label->gameObject()->setActive(false);
  group->alpha = 0;
  list.clear();
  w.ui->layout(&list);
  EXPECT_EQ(list.size(), 1u);  // the logo
}

TEST(UiDraw, TheOverlayShowsOnTheRenderedFrame) {
  UiWorld w({320, 180}, true);  // a quarter of the reference
  GameObject* canvas = w.canvas();
  auto* panel = w.image(canvas, "Panel", {0, 0}, {640, 360})->getComponent<UiImage>();
  panel->color = {1, 0, 0, 1};
  auto* veil = w.image(canvas, "Veil", {640, 360}, {640, 360});
  veil->getComponent<UiImage>()->color = {0, 0, 1, 1};
  veil->addComponent<CanvasGroup>()->alpha = 0.5f;
  auto* dial = w.image(canvas, "Dial", {640, 0}, {640, 360})->getComponent<UiImage>();
  dial->sprite = "square.svg";
  dial->fillMethod = UiImage::FillMethod::Vertical;
  dial->fillAmount = 0.5f;
  w.step();
  if (const char* shot = std::getenv("RIDGELINE_UI_SHOT")) w.renderer->savePng(shot);

  auto rgb = [&](int x, int y) { return w.renderer->pixel(x, y) & 0xFFFFFF; };
  EXPECT_EQ(rgb(40, 140), 0xFF0000u);             // the red panel, bottom-left quarter
  std::uint32_t veiled = rgb(240, 40);            // half-see-through blue over the black background
  EXPECT_NEAR(static_cast<int>(veiled & 0xFF), 128, 3);
  EXPECT_EQ(veiled & 0xFFFF00, 0u);
  EXPECT_EQ(rgb(240, 170), 0xFFFFFFu);            // the lower half of the white picture shows
  EXPECT_NE(rgb(240, 100), 0xFFFFFFu);            // its upper half does not
}

TEST(SliderTest, KeepsItsValueInRangeAndTellsOnlyChanges) {
  UiWorld w;
  Slider* s = w.widget(w.canvas(), "Progress", {0, 0}, {100, 10})->addComponent<Slider>();
  s->minValue = 0;
  s->maxValue = 10;
  std::vector<float> heard;
  s->addListener([&](float v) { heard.push_back(v); });
  struct Case {
    float set, want;
  };
  for (Case c : {Case{4, 4}, Case{12, 10}, Case{12, 10}, Case{-3, 0}, Case{0.0f / 0.0f, 0}}) {
    s->setValue(c.set);
    EXPECT_FLOAT_EQ(s->value, c.want) << "set " << c.set;
  }
  EXPECT_EQ(heard, (std::vector<float>{4, 10, 0}));  // repeats and NaN (clamped to 0 again) stay quiet
  EXPECT_FLOAT_EQ((s->setValue(2.5f), s->normalizedValue()), 0.25f);
  s->wholeNumbers = true;
  s->setValue(6.6f);
  EXPECT_FLOAT_EQ(s->value, 7);
  s->setValueWithoutNotify(1);
  EXPECT_EQ(heard.size(), 5u);
  // A value written straight into the field is brought into range at the next layout.
  s->value = 99;
  w.step();
  EXPECT_FLOAT_EQ(s->value, 10);
}

TEST(SliderTest, DataListenersGetTheValue) {
  UiWorld w;
  GameObject* root = w.world.fromJson(R"({
    "name": "Menu", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "Fill", "components": [{"type": "UiImage", "fillMethod": "Horizontal"}]},
      {"name": "Volume", "components": [{"type": "Slider", "maxValue": 2, "value": 5,
        "fillImage": {"object": "Fill", "component": "UiImage"},
        "onValueChanged": [{"target": {"object": "Volume"}, "op": "Nothing"}]}]}
    ]})");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(w.world.errorCount(), 0) << w.world.logText();
  auto* slider = root->findChild("Volume")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->value, 2);  // clamped when it woke
  EXPECT_FLOAT_EQ(root->findChild("Fill")->getComponent<UiImage>()->fillAmount, 1);
  slider->setValue(1);
  EXPECT_FLOAT_EQ(root->findChild("Fill")->getComponent<UiImage>()->fillAmount, 0.5f);
  EXPECT_EQ(w.world.logCount("'Nothing'"), 1);
}

class FadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    group = w.widget(w.canvas(), "Cover", {0, 0}, {100, 100})->addComponent<CanvasGroup>();
    group->alpha = 0;
    w.step();
  }
  void TearDown() override { Time::setTimeScale(1); }
  UiWorld w;
  CanvasGroup* group = nullptr;
};

TEST_F(FadeTest, AScaledFadeFollowsGameTime) {
  Time::setTimeScale(0.5f);
  group->fade(1, 1);
  w.step(30);  // half a second of real time: a quarter of game time
  EXPECT_NEAR(group->alpha, 0.25f, 0.02f);
  Time::setTimeScale(0);
  w.step(60);
  EXPECT_NEAR(group->alpha, 0.25f, 0.02f);  // paused
  Time::setTimeScale(0.5f);
  w.step(90);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_FALSE(group->isFading());
}

TEST_F(FadeTest, AnUnscaledFadeRunsThroughAPause) {
  Time::setTimeScale(0);
  group->fade(0.8f, 0.5f, true);
  w.step(15);
  EXPECT_NEAR(group->alpha, 0.4f, 0.02f);
  w.step(15);
  EXPECT_FLOAT_EQ(group->alpha, 0.8f);
  // Back down at once, and a fade that replaces a running one starts from where it got to.
  group->fade(0, 0);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  group->fade(1, 1, true);
  w.step(30);
  group->fade(0, 1, true);
  w.step(30);
  EXPECT_NEAR(group->alpha, 0.25f, 0.02f);
}

}  // namespace

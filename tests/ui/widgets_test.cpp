// The in-level widgets: the dart refill, the god button, the dodge cooldown, the health bar, the
// key icon, floating texts and the dart-tap menu buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Program.h"
#include "common/SpawnSystemHelper.h"
#include "flow/FlowWorld.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "host/data/PrefabLoader.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiText.h"
#include "player/Player.h"
#include "host/ui/CanvasGroup.h"
#include "ui/BlackScreenUI.h"
#include "ui/BtnDartUI.h"
#include "ui/CooldownBtn.h"
#include "ui/DartButtonManager.h"
#include "ui/FloatingText.h"
#include "ui/GodActiveUI.h"
#include "ui/HealthBar.h"
#include "ui/KeyUI.h"
#include "ui/MenuManager.h"

namespace {

// The refill time is left at its default, and a half fill after 1.5 s of play pins it at three
// seconds. Then 1.5 + 1.4 = 2.9 s leaves the stock empty and 0.2 s more crosses the mark, while
// the five seconds at time scale 0 add nothing.
TEST(DartButton, EmptyStockRefillsOneDartAfterThreeSecondsOfPlayOnly) {
  test::FlowWorld world;
  GlobalValue::Bullets(0);
  host::GameObject* o = world.create("Dart");
  auto* fill = o->addComponent<host::UiImage>();
  auto* button = o->addComponent<BtnDartUI>();
  world.step(1);
  world.stepSeconds(1.5f);
  EXPECT_NEAR(fill->fillAmount, 0.5f, 0.02f);
  host::Time::setTimeScale(0);  // paused: the refill waits
  world.stepSeconds(5);
  EXPECT_EQ(GlobalValue::Bullets(), 0);
  host::Time::setTimeScale(1);
  world.stepSeconds(1.4f);
  EXPECT_EQ(GlobalValue::Bullets(), 0);
  world.stepSeconds(0.2f);
  EXPECT_EQ(GlobalValue::Bullets(), 1);
  EXPECT_EQ(fill->fillAmount, 1);
  world.stepSeconds(4);
  EXPECT_EQ(GlobalValue::Bullets(), 1);  // one dart at a time, only into an empty stock

  // A refill time of 0: a dart at once, and no fill divided by zero.
  button->timeMakeNewDart = 0;
  // The stock still holds a dart here, so this frame runs with the zero refill time and nothing to
  // refill. Emptying the stock afterwards makes the next single frame the one that must deliver.
  world.step(1);
  GlobalValue::Bullets(0);
  world.step(1);
  EXPECT_EQ(GlobalValue::Bullets(), 1);
  EXPECT_FALSE(std::isnan(fill->fillAmount));
}

// The three cases are no charge, a charge that gets spent, and a charge kept because god mode is
// already running. The last one guards against a key press that costs a charge and gains nothing.
TEST(GodButton, SpendsAChargeOnlyWhenGodModeCanStart) {
  struct Case {
    int stored;
    bool alreadyGod;
    int storedAfter;
    bool godAfter;
  } cases[] = {{0, false, 0, false}, {1, false, 0, true}, {1, true, 1, true}};
  for (const Case& c : cases) {
    test::FlowWorld world;
    Player* player = world.create("Hero")->addComponent<Player>();
    player->GodMode = c.alreadyGod;
    // The charge count is in place before the widget is added, because the button's visibility is
    // checked after a single frame.
    GlobalValue::storeGod(c.stored);
    host::GameObject* ui = world.create("God UI");
    host::GameObject* btn = world.create("God Button");
    auto* god = ui->addComponent<GodActiveUI>();
    god->godBtn = btn;
    world.step(1);
    // Visibility follows the stored charges alone: with one charge the button shows even in the
    // case where god mode is already on.
    EXPECT_EQ(btn->activeSelf(), c.stored > 0);
    world.frameWithKeys({"G"});  // the god key of the shipped key table
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << (c.alreadyGod ? ", god mode on" : ""));
    EXPECT_EQ(GlobalValue::storeGod(), c.storedAfter);
    EXPECT_EQ(player->GodMode, c.godAfter);
  }
}

// The expected cooldown is 3 s minus the upgrade power, with a floor. Power 1 gives 2, while
// powers 3 and 7 would give 0 and -4 and so land on the minimum, which keeps the fill from being
// divided by zero or running backwards.
TEST(DodgeButton, RechargeUpgradeShortensTheCooldownToNoLessThanATenth) {
  struct Case {
    float power, coolDown;
  } cases[] = {{0, 3}, {1, 2}, {3, CooldownBtn::kMinCoolDown}, {7, CooldownBtn::kMinCoolDown}};
  for (const Case& c : cases) {
    test::FlowWorld world;
    // The upgrade is stored under this exact spelling before the button exists, since its cooldown
    // is read back after the first frame.
    GlobalValue::UpgradeItemPower("doggeRecharge", c.power);
    host::GameObject* o = world.create("Dodge");
    auto* fill = o->addComponent<host::UiImage>();
    auto* dodge = o->addComponent<CooldownBtn>();
    world.step(1);
    EXPECT_FLOAT_EQ(dodge->coolDown, c.coolDown) << "power " << c.power;
    dodge->OnBtnPress();
    world.step(1);
    // Even the shortest cooldown has to outlast one frame, so the button is still blocked and its
    // fill is a real number below 1.
    EXPECT_FALSE(dodge->allowWork);
    EXPECT_FALSE(std::isnan(fill->fillAmount));
    EXPECT_LT(fill->fillAmount, 1);
  }
}

TEST(DodgeButton, CoolsDownAndIsReadyAtOnceAfterAContinue) {
  test::FlowWorld world;
  auto* gm = world.create("GameManager")->addComponent<GameManager>();
  host::GameObject* o = world.create("Dodge");
  auto* dodge = o->addComponent<CooldownBtn>();
  world.step(1);
  world.frameWithKeys({"Left Shift"});  // the dodge key of the shipped key table
  EXPECT_FALSE(dodge->allowWork);
  // The frame of the key press takes nothing off the counter, so the full 3 s of a button without
  // upgrades is still there. The waits below then total 2.9 s, not ready, and 3.1 s, ready.
  EXPECT_FLOAT_EQ(dodge->coolDownCounter, 3);
  dodge->OnBtnPress();  // cooling down: nothing
  world.stepSeconds(2.9f);
  EXPECT_FALSE(dodge->allowWork);
  world.stepSeconds(0.2f);
  EXPECT_TRUE(dodge->allowWork && dodge->canUse);

  dodge->OnBtnPress();
  // The press above has just started a new 3 s cooldown. One frame is far too short to work it
  // off, so being ready below must come from the state change and from hiding and showing the
  // button.
  gm->State = GameState::Waiting;  // the continue offer hides the controls
  o->setActive(false);
  o->setActive(true);
  world.step(1);
  EXPECT_TRUE(dodge->allowWork && dodge->canUse);
}

TEST(HealthBar, ScalesWithHealthAndStaysEmptyWithoutAMaximum) {
  test::FlowWorld world;
  Player* player = world.create("Hero")->addComponent<Player>();
  host::GameObject* fill = world.create("Fill");
  // The test gives the bar its fill object but no player; the bar has to find the hero by itself,
  // which the assertion after the first frame confirms.
  auto* bar = world.create("Bar")->addComponent<HealthBar>();
  bar->forceGroundSprite = fill;
  world.step(1);
  ASSERT_EQ(bar->player.get(), player);
  player->maxHealth = 0;
  world.step(1);
  EXPECT_EQ(fill->transform().localScale(), (host::Vec3{0, 1, 1}));
  // A maximum of twice the current health must give half a bar. If the hero's health were 0, the
  // maximum would be 0 too and the bar would have to stay empty, hence the two expected values.
  player->maxHealth = player->Health() * 2;
  world.step(1);
  EXPECT_FLOAT_EQ(fill->transform().localScale().x, player->Health() > 0 ? 0.5f : 0.0f);
}

TEST(KeyIcon, FollowsTheGameManagersKeyFlag) {
  test::FlowWorld world;
  auto* gm = world.create("GameManager")->addComponent<GameManager>();
  host::GameObject* o = world.create("Key");
  o->setActive(false);  // wired as level data would be before it shows
  auto* icon = o->addComponent<host::UiImage>();
  auto* key = o->addComponent<KeyUI>();
  key->icon = icon;
  o->setActive(true);
  world.step(1);
  EXPECT_EQ(KeyUI::Instance.get(), key);
  EXPECT_LT(icon->color.a, 1);
  // No frame runs between setting the flag and checking the icon, so the setter itself has to
  // bring the change to the icon.
  gm->isHasKey(true);
  EXPECT_EQ(icon->color.a, 1);
  gm->isHasKey(false);
  EXPECT_LT(icon->color.a, 1);
}

TEST(FloatingTexts, ShowTheMessageInItsColourOrSayWhatIsMissing) {
  test::FlowWorld world;
  app::registerGameComponents();  // the text template below names its components by data name
  world.create("Pool")->addComponent<SpawnSystemHelper>();
  host::GameObject* menus = world.create("Menus");
  menus->addComponent<MenuManager>();
  auto* manager = menus->addComponent<FloatingTextManager>();
  world.step(1);
  // No text template is assigned yet. The request must survive that and leave exactly one log line
  // telling which object needs it.
  manager->ShowText({}, {0, 0});
  EXPECT_EQ(world.logCount("Need place FloatingText to GameManage object"), 1);

  // The template is built into the engine's template store and not into the scene, so what appears
  // under the menus object later is a copy of it.
  host::GameObject* templ = host::PrefabLoader::buildFromText(
      R"({"name": "Text", "components": [{"type": "RectTransform"}, {"type": "UiText"}, {"type": "FloatingText"}]})",
      world.engine().templates(), "text.json");
  ASSERT_NE(templ, nullptr);
  manager->FloatingText = templ;
  FloatingTextParameter para;
  para.message = "+100";
  para.textColor = {1, 0, 0, 1};
  manager->ShowText(para, {3, 4});
  // The copy is looked up by its clone name first; failing that, the last child of the menus
  // object is taken.
  host::GameObject* shown = menus->findChild("Text(Clone)");
  if (!shown && !menus->children().empty()) shown = menus->children().back();
  ASSERT_NE(shown, nullptr);
  auto* text = shown->getComponent<host::UiText>();
  EXPECT_EQ(text->text, "+100");
  EXPECT_EQ(text->color.r, 1);
  // The manager puts its text one unit above the requested point, so {3, 4} becomes {3, 5}. The
  // game manager's text further down stays at the point it was given.
  EXPECT_EQ(shown->getComponent<FloatingText>()->currentPos, (host::Vec2{3, 5}));
  world.stepSeconds(2);
  EXPECT_FALSE(shown->activeSelf());  // back in the pool

  // The game manager's texts keep their colour and world point too.
  auto* gm = world.create("GameManager")->addComponent<GameManager>();
  gm->FloatingText = templ;
  world.step(1);
  gm->ShowFloatingText("Need a key", {1, 2}, {0, 1, 0, 1});
  host::GameObject* said = menus->children().back();
  EXPECT_EQ(said->getComponent<host::UiText>()->text, "Need a key");
  EXPECT_EQ(said->getComponent<host::UiText>()->color.g, 1);
  EXPECT_EQ(said->getComponent<FloatingText>()->currentPos, (host::Vec2{1, 2}));
}

// Show(2) takes the alpha from 0 to 1 in two seconds, so one second gives 0.5. The paused second
// adds nothing, and 1.1 s more passes the end, where the alpha must be exactly 1. Hide(0.5) is
// likewise finished after 0.6 s.
TEST(BlackCover, FadesInAndOutInGameTime) {
  test::FlowWorld world;
  host::GameObject* o = world.create("Cover");
  auto* group = o->addComponent<host::CanvasGroup>();
  auto* image = o->addComponent<host::UiImage>();
  o->addComponent<BlackScreenUI>();
  world.step(1);
  ASSERT_TRUE(BlackScreenUI::instance);
  EXPECT_EQ(group->alpha, 0);
  BlackScreenUI::instance->Show(2, {1, 1, 1, 1});
  EXPECT_EQ(image->color.g, 1);
  world.stepSeconds(1);
  EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
  host::Time::setTimeScale(0);  // a pause holds the fade
  world.stepSeconds(1);
  EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
  host::Time::setTimeScale(1);
  world.stepSeconds(1.1f);
  EXPECT_EQ(group->alpha, 1);
  BlackScreenUI::instance->Hide(0.5f);
  world.stepSeconds(0.6f);
  EXPECT_EQ(group->alpha, 0);
}

// Records the operation a dart-tap button runs.
class Target : public host::Component {
 public:
  int calls = 0;
  void Open(bool) { ++calls; }
  // Ties the text "Open" to the method, so that a button whose message holds this string can reach
  // it by name.
  static void operations(host::OpTable<Target>& t) { t("Open", &Target::Open); }
};

TEST(DartTapButtons, OnlyTheFirstOfTwoQuickPressesRunsAndOnlyOnce) {
  test::FlowWorld world;
  host::registerComponent<Target>();
  host::registerComponent<DartChooseUiFx>();
  host::GameObject* fx = host::PrefabLoader::buildFromText(
      R"({"name": "Dart FX", "components": [{"type": "DartChooseUiFx"}]})", world.engine().templates(), "fx.json");
  auto* manager = world.create("Manager")->addComponent<DartButtonManager>();
  manager->dartUiFx = fx;
  auto* first = world.create("Target 1")->addComponent<Target>();
  auto* second = world.create("Target 2")->addComponent<Target>();
  auto* a = world.create("Button A")->addComponent<DartButtonUI>();
  auto* b = world.create("Button B")->addComponent<DartButtonUI>();
  a->target = first->gameObject();
  b->target = second->gameObject();
  a->message = b->message = "Open";
  world.step(1);
  // Both presses come without a frame between them. The second must leave the pending list at one
  // entry, which is why Target 2 is still at zero calls after the hit.
  a->OnClick();
  b->OnClick();
  EXPECT_EQ(DartButtonManager::ActionButton.size(), 1u);
  // The test creates no effect itself; the one found here comes from the first press, copied from
  // the manager's template.
  auto* effect = world.engine().findObjectOfType<DartChooseUiFx>();
  ASSERT_NE(effect, nullptr);
  effect->Hit();  // the hit destroys the effect a moment later; its end runs the action
  world.stepSeconds(0.3f);
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(second->calls, 0);
  EXPECT_TRUE(DartButtonManager::ActionButton.empty());
  EXPECT_FALSE(manager->isWorking);

  // Every pending action runs once even though each takes itself off the list.
  DartButtonManager::ActionButton = {a, b};
  // Runs the list directly, with no effect or hit involved. The counts go from 1 to 2 and from 0
  // to 1; a loop that lost its place while entries vanish would miss the second button.
  manager->CallButtonAction();
  EXPECT_EQ(first->calls, 2);
  EXPECT_EQ(second->calls, 1);

  // A new scene's manager starts with nothing pending.
  DartButtonManager::ActionButton = {a};
  // The list is static and outlives a single manager. It has to be emptied while the new component
  // is being added, as no frame runs before the check.
  world.create("Next Scene Manager")->addComponent<DartButtonManager>();
  EXPECT_TRUE(DartButtonManager::ActionButton.empty());
}

}  // namespace

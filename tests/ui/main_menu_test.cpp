// The world map's pager, level and world buttons, and the main menu's start, built as small
// object trees of the real classes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "camera/BlackScreenSprite.h"
#include "flow/FlowWorld.h"
#include "flow/GameSettings.h"
#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/audio/HeadlessAudio.h"
#include "host/audio/WavFile.h"
#include "host/components/Audio.h"
#include "host/core/Time.h"
#include "host/data/Resources.h"
#include "host/prefs/PrefStore.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiText.h"
#include "support/Scratch.h"
#include "ui/MainMenuHomeScene.h"
#include "ui/MainMenu_Level.h"
#include "ui/MainMenu_World.h"
#include "ui/MapControllerUI.h"

namespace {

host::PrefStore& prefs() { return host::Prefs::store(); }

// A pager of `blocks` blocks with its strip, page buttons and one dot per block, as the world map
// lays it out, with the black cover the page turn fades.
struct Pager {
  explicit Pager(test::FlowWorld& world, int blocks = 3, int levelsPerBlock = 10, int dots = 3) {
    cover = world.create("Cover")->addComponent<BlackScreenSprite>();
    root = world.create("Pager");
    root->setActive(false);  // set up first, then opened as the world choice opens it
    pager = root->addComponent<MapControllerUI>();
    pager->howManyBlocks = blocks;
    pager->levelPerBlock = levelsPerBlock;
    pager->step = 720;
    pager->BlockLevel = world.engine().createObject("Strip", root)->addComponent<host::RectTransform>();
    pager->btnNext = world.engine().createObject("Next", root)->addComponent<host::Button>();
    pager->btnPre = world.engine().createObject("Pre", root)->addComponent<host::Button>();
    for (int i = 0; i < dots; ++i) {
      host::GameObject* dot = world.engine().createObject("Dot", root);
      dot->addComponent<host::RectTransform>();
      pager->Dots.push_back(dot->addComponent<host::UiImage>());
    }
  }
  void open() { root->setActive(true); }
  float stripX() const { return pager->BlockLevel->anchoredPosition.x; }

  BlackScreenSprite* cover;
  host::GameObject* root;
  MapControllerUI* pager;
};

class MainMenuTest : public ::testing::Test {
 protected:
  test::FlowWorld world;
};

TEST_F(MainMenuTest, ThePagerOpensOnTheBlockOfTheHighestLevel) {
  struct Case {
    int highest, page;
    bool pre, next;
  } cases[] = {{1, 0, false, true}, {9, 0, false, true}, {10, 1, true, true}, {35, 2, true, false}, {999, 2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("LevelHighest " + std::to_string(c.highest));
    GlobalValue::LevelHighest(c.highest);
    Pager p(world);
    p.open();
    EXPECT_EQ(p.pager->currentPos, c.page);
    EXPECT_FLOAT_EQ(p.stripX(), -720.0f * static_cast<float>(c.page));
    EXPECT_EQ(p.pager->btnPre->interactable, c.pre);
    EXPECT_EQ(p.pager->btnNext->interactable, c.next);
    for (int i = 0; i < 3; ++i) {
      const host::UiImage* dot = p.pager->Dots[static_cast<size_t>(i)].get();
      const float size = dot->getComponent<host::RectTransform>()->sizeDelta.x;
      EXPECT_EQ(size, i == c.page ? 38 : 28) << "dot " << i;
      EXPECT_EQ(dot->color.a, i == c.page ? 1.0f : 0.5f) << "dot " << i;
    }
    world.engine().destroy(p.root);
    world.engine().destroy(p.cover->gameObject());
    world.step(1);
  }
}

TEST_F(MainMenuTest, PageTurnsRunBehindTheCoverAndStopAtTheEnds) {
  Pager p(world);
  p.open();
  p.pager->Next();
  EXPECT_FALSE(p.pager->allowPressButton);
  p.pager->Next();  // ignored while the page turns
  world.stepSeconds(0.05f);
  EXPECT_GT(p.cover->current().a, 0);
  EXPECT_FLOAT_EQ(p.stripX(), 0) << "the strip moves under the full cover";
  world.stepSeconds(0.3f);
  EXPECT_EQ(p.pager->currentPos, 1);
  EXPECT_FLOAT_EQ(p.stripX(), -720);
  EXPECT_TRUE(p.pager->allowPressButton);
  EXPECT_EQ(p.cover->current().a, 0);

  p.pager->Next();
  world.stepSeconds(0.3f);
  p.pager->Next();  // on the last page: the click only
  EXPECT_TRUE(p.pager->allowPressButton);
  EXPECT_EQ(p.pager->currentPos, 2);
  EXPECT_FLOAT_EQ(p.stripX(), -1440);
  EXPECT_EQ(p.cover->current().a, 0);

  for (int i = 0; i < 3; ++i) {
    p.pager->Pre();
    world.stepSeconds(0.3f);
  }
  EXPECT_EQ(p.pager->currentPos, 0);
  EXPECT_FLOAT_EQ(p.stripX(), 0);
}

// Closing the world choice mid-turn stopped the turn with the presses locked and the cover up.
TEST_F(MainMenuTest, AWorldChoiceClosedMidTurnOpensAgainUnlockedAndUncovered) {
  Pager p(world);
  p.open();
  p.pager->Next();
  world.stepSeconds(0.05f);
  p.root->setActive(false);
  world.step(2);
  p.open();
  world.step(1);
  EXPECT_TRUE(p.pager->allowPressButton);
  EXPECT_EQ(p.cover->current().a, 0);
  p.pager->Next();
  world.stepSeconds(0.3f);
  EXPECT_EQ(p.pager->currentPos, 1);
}

// Data with no blocks, no levels per block, fewer dots than blocks, or a world out of range.
TEST_F(MainMenuTest, BlockCountsAndWorldsOutOfRangeStayOnAPage) {
  GlobalValue::LevelHighest(50);
  {
    Pager p(world, 0, 0, 1);
    p.open();
    EXPECT_EQ(p.pager->currentPos, 0);
    EXPECT_FLOAT_EQ(p.stripX(), 0);
    p.pager->SetCurrentWorld(4);
    EXPECT_EQ(p.pager->currentPos, 0);
  }
  Pager p(world, 3, 10, 1);
  p.open();
  for (const auto& [number, page] : {std::pair{7, 2}, std::pair{0, 0}, std::pair{-3, 0}, std::pair{2, 1}}) {
    p.pager->SetCurrentWorld(number);
    EXPECT_EQ(p.pager->currentPos, page) << "world " << number;
    EXPECT_FLOAT_EQ(p.stripX(), -720.0f * static_cast<float>(page));
  }
}

// One level button with its markers, as on the world map.
struct LevelButton {
  LevelButton(test::FlowWorld& world, int level) {
    root = world.create("Level");
    root->setActive(false);
    button = root->addComponent<host::Button>();
    b = root->addComponent<MainMenu_Level>();
    b->levelNumber = level;
    auto child = [&](const char* name) { return world.engine().createObject(name, root); };
    b->imgLock = child("Lock");
    b->imgOpen = child("Open");
    b->imgPass = child("Pass");
    b->imgSoon = child("Soon");
    b->TextLevel = child("Number")->addComponent<host::UiText>();
    b->StarGroup = child("Stars");
    b->Star1 = world.engine().createObject("Star1", b->StarGroup.get());
    b->Star2 = world.engine().createObject("Star2", b->StarGroup.get());
    b->Star3 = world.engine().createObject("Star3", b->StarGroup.get());
    b->scrollsText = child("Scrolls")->addComponent<host::UiText>();
    b->bestTimeText = child("Best")->addComponent<host::UiText>();
    root->setActive(true);
    world.step(1);
  }
  static bool on(const host::Ref<host::GameObject>& o) { return o->activeSelf(); }
  host::GameObject* root;
  host::Button* button;
  MainMenu_Level* b;
};

TEST_F(MainMenuTest, LevelButtonsShowLocksStarsScrollsAndBestTimes) {
  host::Resources::loadAliases();
  GlobalValue::LevelHighest(3);
  prefs().setInt(GlobalValue::ScrollKey(2, 1), 1);
  prefs().setInt(GlobalValue::ScrollKey(2, 3), 1);
  GameSettings::OfferBestTime(2, 67.34f);

  LevelButton passed(world, 2);
  EXPECT_TRUE(passed.b->usable());
  EXPECT_TRUE(LevelButton::on(passed.b->imgPass));
  EXPECT_FALSE(LevelButton::on(passed.b->imgOpen));
  EXPECT_TRUE(LevelButton::on(passed.b->Star1));
  EXPECT_FALSE(LevelButton::on(passed.b->Star2));
  EXPECT_TRUE(LevelButton::on(passed.b->Star3));
  EXPECT_TRUE(LevelButton::on(passed.b->StarGroup));
  EXPECT_EQ(passed.b->scrollsText->text, "2/3");
  EXPECT_EQ(passed.b->bestTimeText->text, "1:07.3");
  EXPECT_EQ(passed.b->TextLevel->text, "2");

  LevelButton frontier(world, 3);  // no scroll yet: no star group
  EXPECT_TRUE(LevelButton::on(frontier.b->imgOpen));
  EXPECT_FALSE(LevelButton::on(frontier.b->StarGroup));
  EXPECT_EQ(frontier.b->bestTimeText->text, "");

  LevelButton locked(world, 4);
  EXPECT_FALSE(locked.b->usable());
  EXPECT_FALSE(locked.button->interactable);
  EXPECT_TRUE(LevelButton::on(locked.b->imgLock));
  EXPECT_FALSE(LevelButton::on(locked.b->StarGroup));
  EXPECT_FALSE(locked.b->TextLevel->gameObject()->activeSelf());
  GlobalValue::levelPlaying = -1;
  locked.b->LoadScene();  // cannot start
  EXPECT_EQ(GlobalValue::levelPlaying, -1);

  GlobalValue::LevelHighest(9999);
  LevelButton unmade(world, 6);  // unlocked, but no map is made for it yet
  EXPECT_FALSE(unmade.b->usable());
  EXPECT_TRUE(LevelButton::on(unmade.b->imgSoon));
  EXPECT_FALSE(LevelButton::on(unmade.b->imgLock));
}

TEST_F(MainMenuTest, WorldsOpenAsWorldReachedComesToThem) {
  auto worldButton = [&](int number) {
    host::GameObject* o = world.create("World");
    o->setActive(false);
    auto* w = o->addComponent<MainMenu_World>();
    w->worldNumber = number;
    w->Locked = world.engine().createObject("Locked", o);
    o->addComponent<host::Button>();
    o->setActive(true);
    return w;
  };
  MainMenu_World* w1 = worldButton(1);
  MainMenu_World* w2 = worldButton(2);
  MainMenu_World* w3 = worldButton(3);
  world.step(1);
  EXPECT_FALSE(w1->Locked->activeSelf());
  EXPECT_TRUE(w2->Locked->activeSelf());
  EXPECT_TRUE(w3->Locked->activeSelf());
  EXPECT_FALSE(w2->getComponent<host::Button>()->interactable);

  prefs().setInt(GlobalValue::WorldReached, 2);
  MainMenu_World* again = worldButton(2);
  world.step(1);
  EXPECT_FALSE(again->Locked->activeSelf());
}

// A silent clip of `seconds`, for the jingle.
std::string silentClip(const test::TempDir& dir, float seconds) {
  const auto path = dir.path / "jingle.wav";
  std::vector<std::int16_t> samples(static_cast<size_t>(seconds * 8000), 0);
  host::writeWav16(path.string(), 8000, 1, samples);
  return path.string();
}

// The start menu comes after the jingle on the first visit of a run, at once on later ones.
TEST_F(MainMenuTest, TheJinglePlaysOnlyOnTheFirstVisit) {
  test::TempDir dir("menu");
  world.addModule<host::AudioModule>(std::make_unique<host::HeadlessAudio>());
  const std::string jingle = silentClip(dir, 1.0f);
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    host::GameObject* scene = world.create("Menu scene");
    auto* sound = world.engine().createObject("SoundManager", scene)->addComponent<SoundManager>();
    sound->beginSoundInMainMenu.path = jingle;
    host::GameObject* start = world.engine().createObject("StartMenu", scene);
    auto* home = world.engine().createObject("Home", scene)->addComponent<MainMenuHomeScene>();
    home->StartMenu = start;
    world.step(2);
    EXPECT_EQ(start->activeSelf(), visit == 2);
    world.stepSeconds(1.1f);
    EXPECT_TRUE(start->activeSelf());
    EXPECT_EQ(home->openScreen(), "StartMenu");
    world.engine().destroy(scene);
    world.step(1);
  }
}

TEST_F(MainMenuTest, TheEndOfGamePanelShowsPastLevel29UntilClosed) {
  auto visit = [&]() {
    host::GameObject* scene = world.create("Menu scene");
    host::GameObject* panel = world.engine().createObject("finishGame", scene);
    scene->setActive(false);
    auto* home = scene->addComponent<MainMenuHomeScene>();
    home->finishGame = panel;
    scene->setActive(true);
    world.step(1);
    return home;
  };
  GlobalValue::LevelHighest(29);
  EXPECT_FALSE(visit()->finishGame->activeSelf());
  GlobalValue::LevelHighest(30);
  MainMenuHomeScene* home = visit();
  EXPECT_TRUE(home->finishGame->activeSelf());
  home->FinishGame(false);
  EXPECT_EQ(prefs().getInt("isFinishGameShown"), 1);
  EXPECT_FALSE(visit()->finishGame->activeSelf());
}

// The main menu's reset erases progress and keeps the player's settings.
TEST_F(MainMenuTest, ResetKeepsTheSettings) {
  GlobalValue::LevelHighest(5);
  GameSettings::MusicPercent(40);
  GameSettings::InfiniteLives(true);
  GameSettings::SetKeyBinding("Jump", "W");
  GameSettings::EraseProgress();
  EXPECT_EQ(GlobalValue::LevelHighest(), 1);
  EXPECT_EQ(GameSettings::MusicPercent(), 40);
  EXPECT_TRUE(GameSettings::InfiniteLives());
  EXPECT_EQ(GameSettings::KeyBinding("Jump", "Space"), "W");
}

}  // namespace

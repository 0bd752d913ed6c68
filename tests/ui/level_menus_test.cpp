// The level menus: the start sequence and its texts, pause, the sound switches, leaving the
// level, the finish and game-over panels, the store link, the counters and the trace columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "flow/GameMode.h"
#include "flow/GameSettings.h"
#include "flow/KeyTable.h"
#include "host/core/Trace.h"
#include "host/device/Device.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiText.h"
#include "flow/DefaultValue.h"
#include "level/ScrollItem.h"
#include "ui/Menu_GUI.h"
#include "ui/Menu_Options.h"
#include "ui/MenuWorld.h"
#include "ui/Register.h"

namespace {

using test::MenuWorld;

// A missing object or text component yields a marker with its path, so the failed expectation
// tells which one is absent instead of crashing on a null pointer.
std::string textOf(MenuWorld& w, const std::string& path) {
  host::GameObject* o = w.find(path);
  host::UiText* t = o ? o->getComponent<host::UiText>() : nullptr;
  return t ? t->text : "<no text at " + path + ">";
}

TEST(LevelMenus, StartScreenShowsForTwoSecondsThenTheLevelStarts) {
  MenuWorld w;
  ASSERT_NE(w.menu, nullptr) << w.world.logText();
  EXPECT_EQ(w.world.errorCount(), 0) << w.world.logText();
  EXPECT_TRUE(w.shown("Startmenu"));
  EXPECT_FALSE(w.shown("GUI"));
  EXPECT_EQ(w.menu->openPanel(), MenuManager::Panel::Startmenu);
  EXPECT_EQ(textOf(w, "Startmenu/World"), "LEVEL: 4");
  EXPECT_EQ(textOf(w, "Startmenu/Attempts"), "ATTEMPTS: 0");
  // Together the two waits bracket the start delay: 114 frames leave the menu state in place, and
  // 12 more must have started the level.
  w.seconds(1.9f);
  EXPECT_EQ(w.gm->State, GameState::Menu);
  w.seconds(0.2f);
  EXPECT_EQ(w.gm->State, GameState::Playing);
  EXPECT_FALSE(w.shown("Startmenu"));
  EXPECT_TRUE(w.shown("GUI"));
  EXPECT_EQ(w.menu->openPanel(), MenuManager::Panel::None);
}

TEST(LevelMenus, StartScreenOfATestPlayAndAHiddenInterface) {
  // Has no effect on the world built next, whose constructor sets the level to 4; the first
  // expectation below relies on that.
  GlobalValue::levelPlaying = -1;
  MenuWorld w;
  // The fixture chose level 4; a test play is set before the start screen's first frame.
  EXPECT_EQ(textOf(w, "Startmenu/World"), "LEVEL: 4");
  MenuWorld t;
  GlobalValue::levelPlaying = -1;
  // The fixture's own menus have already run a frame with level 4, so a second copy is created
  // whose first frame is still to come. Its texts are read through copy, because t.find() searches
  // the menus the fixture stored.
  host::GameObject* copy = t.world.engine().instantiate(*host::Resources::loadTemplate("ui/LevelMenus"));
  t.gm->hideGUI = true;
  t.frames(1);
  EXPECT_EQ(copy->findChild("Startmenu/World")->getComponent<host::UiText>()->text, "TEST GAMEPLAY");
  EXPECT_EQ(copy->findChild("Startmenu/Attempts")->getComponent<host::UiText>()->text, "");
  t.play();
  // This looks at the fixture's menus, not at the copy: hideGUI was set after their first frame
  // and must still be respected when the level starts.
  EXPECT_FALSE(t.shown("GUI"));
}

TEST(LevelMenus, SceneStartsAtTimeScaleOne) {
  // Set before the fixture is built, so the value read afterwards shows that building the scene
  // resets it.
  host::Time::setTimeScale(0);  // left paused by the scene before
  MenuWorld w;
  EXPECT_EQ(host::Time::timeScale(), 1);
}

TEST(LevelMenus, PauseTwiceResumesAndActsOnlyWhilePlaying) {
  MenuWorld w;
  w.menu->Pause();  // on the start screen: nothing
  EXPECT_EQ(host::Time::timeScale(), 1);
  EXPECT_FALSE(w.shown("GamePause"));
  w.play();
  w.button("GUI/PauseButton")->click();
  EXPECT_EQ(host::Time::timeScale(), 0);
  EXPECT_TRUE(w.shown("GamePause"));
  EXPECT_FALSE(w.shown("GUI"));
  EXPECT_TRUE(w.sound->musicAudio->mute);
  EXPECT_EQ(w.menu->openPanel(), MenuManager::Panel::GamePause);
  // Frames go on being stepped at time scale 0, so the resume press comes in a later frame than
  // the pause.
  w.frames(3);
  w.button("GamePause/Panel/Resume")->click();
  EXPECT_EQ(host::Time::timeScale(), 1);
  EXPECT_FALSE(w.shown("GamePause"));
  EXPECT_TRUE(w.shown("GUI"));
  EXPECT_FALSE(w.sound->musicAudio->mute);

  // The continue offer runs at time scale 0 too: a pause press must not resume the level.
  GlobalValue::SaveLives(0);
  // With no stored life the continue is not automatic, and with coins to pay for one the death is
  // not final, so the offer opens and stays open.
  GlobalValue::SavedCoins(500);
  w.gm->GameOver(false);
  ASSERT_TRUE(w.untilShown("SaveMe"));
  w.menu->Pause();
  EXPECT_EQ(host::Time::timeScale(), 0);
  EXPECT_FALSE(w.shown("GamePause"));
}

TEST(LevelMenus, SwitchesFlipTheirIconAndVolume) {
  MenuWorld w;
  // The component is looked up once and kept: the switch must change the sprite of this same
  // image, not replace it.
  auto* icon = w.find("GamePause/Panel/Sound/Icon")->getComponent<host::UiImage>();
  EXPECT_EQ(icon->sprite, "art/ui/sound_on.svg");
  w.button("GamePause/Panel/Sound")->click();  // clicked from code: the panel need not be shown
  EXPECT_FALSE(GlobalValue::isSound);
  EXPECT_EQ(icon->sprite, "art/ui/sound_off.svg");
  EXPECT_EQ(SoundManager::SoundVolume(), 0);
  w.menu->TurnMusic();
  EXPECT_EQ(SoundManager::MusicVolume(), 0);
  w.menu->TurnMusic();
  // Switching back on restores the level's own music volume, not simply 1.
  EXPECT_EQ(SoundManager::MusicVolume(), w.sound->musicsGameVolume);
}

TEST(LevelMenus, HomeSpendsALifeOnlyBeforeTheFinish) {
  MenuWorld w;
  // Set after construction and again for the second world below, since the count is global and the
  // first half leaves it at 0.
  GlobalValue::SaveLives(1);
  w.play();
  w.button("GamePause/Panel/Home")->click();
  EXPECT_EQ(GlobalValue::SaveLives(), 0);
  EXPECT_EQ(w.menu->openPanel(), MenuManager::Panel::Loading);
  EXPECT_EQ(w.menu->loadingScene(), "MainMenu");
  EXPECT_TRUE(w.shown("Loading"));

  MenuWorld f;
  GlobalValue::SaveLives(1);
  f.play();
  // The finished state is what spares the life here; the same action took one above while the
  // level was still being played.
  f.gm->GameFinish(0);
  ASSERT_TRUE(f.untilShown("GameFinish"));
  f.menu->HomeScene();
  EXPECT_EQ(GlobalValue::SaveLives(), 1);
  f.menu->HomeScene();  // a second press while loading does nothing more
  EXPECT_EQ(GlobalValue::SaveLives(), 1);
}

TEST(LevelMenus, LoadingBarShowsTheProgressInPercent) {
  MenuWorld w;
  w.play();
  w.menu->HomeScene();
  EXPECT_EQ(textOf(w, "Loading/Percent"), "0%");
  // Steps the world directly, without the ad service, so exactly one step of the loading is
  // observed.
  w.world.step(1);  // the scene file is read
  const float bar = w.find("Loading/Bar")->getComponent<host::Slider>()->value;
  EXPECT_GT(bar, 0);
  // The slider runs from 0 to 1 and the percentage is cut, not rounded: 0.559 would read "55%".
  EXPECT_EQ(textOf(w, "Loading/Percent"), std::to_string(static_cast<int>(bar * 100)) + "%");
}

TEST(LevelMenus, NextLevelWithoutANextMapGoesToTheMainMenu) {
  struct Case {
    int level;
    const char* scene;
  } cases[] = {{-1, "MainMenu"}, {98, "MainMenu"}};  // a test map; a level after the last one with a map
  for (const Case& c : cases) {
    MenuWorld w;
    GlobalValue::levelPlaying = c.level;
    GlobalValue::LevelHighest(1);
    // Called straight from the start screen; moving on does not require the level to have been
    // played.
    w.menu->NextLevel();
    EXPECT_EQ(w.menu->loadingScene(), c.scene) << "level " << c.level;
    // The level number advances even when there is no map for it: -1 becomes 0 and 98 becomes 99.
    EXPECT_EQ(GlobalValue::levelPlaying, c.level + 1);
  }
  MenuWorld w;
  // The alias makes a map for level 2 exist, so moving on from level 1 raises the highest level
  // and loads the active scene again instead of the main menu.
  host::Resources::addAlias("LevelMap/Final Level/Level Map 2", "levels/test/movement.tmj");
  GlobalValue::levelPlaying = 1;
  GlobalValue::LevelHighest(1);
  w.menu->NextLevel();
  EXPECT_EQ(GlobalValue::LevelHighest(), 2);
  EXPECT_EQ(w.menu->loadingScene(), host::SceneManager::activeSceneName());
}

TEST(LevelMenus, FinishPanelRevealsTheCollectedScrollsThenTheButtons) {
  MenuWorld w;
  w.sound->musicFinishPanel = {"audio/music/finish_panel.wav"};
  GlobalValue::SetScrollLevelAte(1);
  GlobalValue::SetScrollLevelAte(3);
  w.play();
  w.gm->GameFinish(0);
  w.seconds(2.1f);
  EXPECT_FALSE(w.shown("GameFinish"));
  ASSERT_TRUE(w.untilShown("GameFinish", 20));
  EXPECT_EQ(w.menu->openPanel(), MenuManager::Panel::GameFinish);
  w.untilAdClosed();  // the interstitial before the panel holds the reveal
  w.frames(1);
  EXPECT_EQ(textOf(w, "GameFinish/Panel/Attempt"), "Attempt: 0");
  EXPECT_FALSE(w.shown("GameFinish/Panel/ScrollHolder/Scroll1"));
  w.seconds(0.55f);
  EXPECT_TRUE(w.shown("GameFinish/Panel/ScrollHolder/Scroll1"));
  EXPECT_FALSE(w.shown("GameFinish/Panel/ScrollHolder/Scroll3"));
  w.seconds(1);  // scroll 2 was never collected: no wait for it
  EXPECT_TRUE(w.shown("GameFinish/Panel/ScrollHolder/Scroll3"));
  EXPECT_FALSE(w.shown("GameFinish/Panel/ScrollHolder/Scroll2"));
  w.seconds(1);
  EXPECT_TRUE(w.shown("GameFinish/Panel/Buttons"));
  EXPECT_EQ(w.sound->musicAudio->clip.path, "audio/music/finish_panel.wav");
}

TEST(LevelMenus, FinishMusicKeepsToTheMusicSwitch) {
  for (bool music : {true, false}) {
    MenuWorld w;
    GlobalValue::isMusic = music;
    // The fixture was built before the switch was changed, so Start is run again to apply it.
    w.menu->Start();  // applies the switch as a new scene would
    w.play();
    w.gm->GameFinish(0);
    ASSERT_TRUE(w.untilShown("GameFinish"));
    // The expected volume is 1 or 0: opening the finish panel must not turn the music back on for
    // a player who switched it off.
    EXPECT_EQ(SoundManager::MusicVolume(), music ? 1 : 0);
    EXPECT_EQ(w.sound->musicAudio->mute, !music);
  }
}

TEST(LevelMenus, LevelTwoFinishIsLoggedOnceBeforeThePanel) {
  MenuWorld w;
  // Set after construction, which chose level 4; the event belongs to level 2 alone.
  GlobalValue::levelPlaying = 2;
  w.play();
  w.gm->GameFinish(0);
  w.seconds(2.1f);
  // Still absent just before the panel opens, present once it is shown, and not repeated in the
  // three seconds after that.
  EXPECT_EQ(w.world.analytics().count("level_2_finish"), 0);
  ASSERT_TRUE(w.untilShown("GameFinish", 20));
  EXPECT_EQ(w.world.analytics().count("level_2_finish"), 1);
  w.seconds(3);
  EXPECT_EQ(w.world.analytics().count("level_2_finish"), 1);
  std::vector<std::string> names;
  for (const auto& p : w.world.analytics().last("level_2_finish")->params) names.push_back(p.name);
  // Comparing the whole vector fixes the order of the parameters as well as their names.
  EXPECT_EQ(names, (std::vector<std::string>{"version", "region", "local_time"}));
}

TEST(LevelMenus, GameOverPanelFollowsTheFinalDeathWithTheAttempts) {
  // No advertisement, no life and no coins: nothing can pay for a continue, so the death is final
  // without an offer.
  MenuWorld w({.fillRate = 0});
  GlobalValue::SaveLives(0);
  GlobalValue::SavedCoins(0);
  w.play();
  w.gm->GameOver(false);
  w.seconds(1.9f);
  EXPECT_FALSE(w.shown("Gameover"));
  // The panel is expected after more than 114 and at most 134 frames, about 1.9 to 2.2 s after the
  // death.
  ASSERT_TRUE(w.untilShown("Gameover", 20));
  EXPECT_EQ(textOf(w, "Gameover/Panel/Attempt"), "Attempt: 1");
  EXPECT_FALSE(w.shown("GUI"));
  w.button("Gameover/Panel/TryAgain")->click();
  // Trying again loads the active scene anew rather than another one.
  EXPECT_EQ(w.menu->loadingScene(), host::SceneManager::activeSceneName());
}

TEST(LevelMenus, RatingRewardIsPaidOnlyForALinkThatOpened) {
  MenuWorld w;
  GameMode* mode = w.world.create("GameMode")->addComponent<GameMode>();
  GlobalValue::SavedCoins(10);
  std::vector<std::string> opened;
  host::Device::instance().setLinkOpener([&](const std::string& url) {
    opened.push_back(url);
    // Returning true reports the link as opened, which is the condition for the reward.
    return true;
  });
  w.menu->OpenStoreLink();  // the link is empty by default: nothing opens, nothing is paid
  EXPECT_EQ(GlobalValue::SavedCoins(), 10);
  EXPECT_FALSE(GlobalValue::isOpenRateButton());
  mode->androidLink = "https://store.example/ridgeline";
  w.menu->OpenStoreLink();
  w.menu->OpenStoreLink();
  EXPECT_EQ(opened.size(), 2u);
  // Both presses open the link, but only one is paid: 10 + 200 = 210.
  EXPECT_EQ(GlobalValue::SavedCoins(), 210);  // once per install
  EXPECT_TRUE(GlobalValue::isOpenRateButton());
}

TEST(LevelMenus, CountersShowTheStoredValues) {
  MenuWorld w;
  GlobalValue::SavedCoins(42);
  GlobalValue::SaveLives(5);
  GlobalValue::Bullets(6);
  w.gm->Point = 1234;
  w.play();
  // The score is padded with zeros to seven digits.
  EXPECT_EQ(textOf(w, "GUI/Score/Value"), "0001234");
  EXPECT_EQ(textOf(w, "GUI/Coins/Value"), "42");
  EXPECT_EQ(textOf(w, "GUI/Lives/Value"), "5");
  EXPECT_EQ(textOf(w, "GUI/Darts/Value"), "6/6");
  auto* darts = w.find("GUI/Darts/Value")->getComponent<host::UiText>();
  EXPECT_GT(darts->color.r, darts->color.g);  // red at the capacity
  GlobalValue::Bullets(2);
  // One frame is enough: the counter follows the stored value without being told of the change.
  w.frames(1);
  EXPECT_EQ(darts->text, "2/6");
  EXPECT_EQ(darts->color.g, 1);
}

TEST(LevelMenus, ScrollSlotsLightWhenCollectedAndHideOnABossLevel) {
  MenuWorld w;
  w.play();
  auto* gui = Menu_GUI::Instance.get();
  ASSERT_NE(gui, nullptr);
  auto* slot2 = w.find("GUI/Scrolls/Scroll2")->getComponent<host::UiImage>();
  // An uncollected slot is drawn partly transparent; collecting raises its alpha to 1 in the same
  // call, with no frame in between.
  EXPECT_LT(slot2->color.a, 1);
  gui->ScrollCollectAnim(2, false);
  gui->ScrollCollectAnim(7, false);  // no such slot: ignored
  EXPECT_TRUE(gui->isScroll2Colltected);
  EXPECT_FALSE(gui->isScroll1Collected || gui->isScroll3Collected);
  EXPECT_EQ(slot2->color.a, 1);

  MenuWorld boss;
  // Changed after the fixture's first frame but before play() brings up the GUI, which is early
  // enough for the slots to be hidden.
  boss.map->levelType = LevelMapType::LEVELTYPE::BossFight;
  boss.play();
  EXPECT_FALSE(boss.shown("GUI/Scrolls"));
}

TEST(LevelMenus, TraceAddsThePanelLivesCoinsAndScore) {
  MenuWorld w;
  host::Trace::clearColumns();
  registerGameUiTraceColumns();
  const auto path = std::filesystem::temp_directory_path() / ("ridgeline_ui_trace_" + std::to_string(::getpid()) + ".csv");
  ASSERT_TRUE(host::Trace::open(path.string()));
  GlobalValue::SaveLives(2);
  GlobalValue::SavedCoins(30);
  w.gm->Point = 7;
  host::Trace::writeRow();
  w.play();
  host::Trace::writeRow();
  host::Trace::close();
  host::Trace::clearColumns();
  std::ifstream in(path);
  std::string header, first, second;
  std::getline(in, header);
  std::getline(in, first);
  std::getline(in, second);
  std::filesystem::remove(path);
  // The four cells after frame,time,timescale (the main menu's columns follow).
  auto tail = [](const std::string& row) {
    size_t from = 0;
    for (int i = 0; i < 3; ++i) from = row.find(',', from) + 1;
    size_t to = from;
    for (int i = 0; i < 4 && to != std::string::npos; ++i) to = row.find(',', to + (i > 0));
    return row.substr(from, to == std::string::npos ? std::string::npos : to - from);
  };
  EXPECT_EQ(tail(header), "panel,lives,coins,score");
  EXPECT_EQ(tail(first), "Startmenu,2,30,7");
  EXPECT_EQ(tail(second), ",2,30,7");
}

}  // namespace

namespace {

TEST(LevelMenus, LevelSceneCarriesTheMenusWiredToItsTouchControls) {
  MenuWorld w;
  ASSERT_TRUE(host::SceneManager::loadSceneNow("Playing"));
  // Asks Instance rather than w.menu, because that pointer was taken from the fixture's menus
  // before this scene was loaded.
  ASSERT_TRUE(MenuManager::Instance);
  EXPECT_EQ(w.world.logCount("MenuManager"), 0) << w.world.logText();
  EXPECT_EQ(w.world.logCount("Level Menus"), 0) << w.world.logText();
  host::GameObject* controls = MenuManager::Instance->Controller.get();
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->name(), "Touch Controls");
  MenuManager::Instance->TurnController(false);
  // activeSelf() reads the object's own flag, so a hidden parent could not make this pass.
  EXPECT_FALSE(controls->activeSelf());
}


// On a replay the level start lights the slots of the scrolls found before; the interface's own
// start must leave them lit and dim only the others.
TEST(LevelMenus, ScrollSlotsFoundInAnEarlierPlayStayLit) {
  MenuWorld w;
  w.world.create("Defaults")->addComponent<DefaultValue>();
  GlobalValue::SetScrollLevelAte(2);
  w.world.create("Scroll")->addComponent<ScrollItem>()->ID = 2;
  w.play();
  ASSERT_TRUE(w.shown("GUI/Scrolls/Scroll2"));
  w.frames(2);
  const float alpha[] = {w.find("GUI/Scrolls/Scroll1")->getComponent<host::UiImage>()->color.a,
                         w.find("GUI/Scrolls/Scroll2")->getComponent<host::UiImage>()->color.a,
                         w.find("GUI/Scrolls/Scroll3")->getComponent<host::UiImage>()->color.a};
  EXPECT_LT(alpha[0], 1);
  EXPECT_EQ(alpha[1], 1) << "found before: lit";
  EXPECT_LT(alpha[2], 1);
}

}  // namespace

namespace {

// The level's time from the start of play to the finish is its best time, kept when better and
// never from a run with an assist on; such a run shows "ASSIST" on the finish panel.
TEST(LevelMenus, BestTimesAreKeptWhenBetterAndNotWithAnAssist) {
  struct Run {
    float before, playSeconds;
    bool assist;
    float best;  // stored afterwards
  } runs[] = {{0, 5, false, 5}, {5, 7, false, 5}, {5, 3, true, 5}, {5, 4, false, 4}};
  for (const Run& r : runs) {
    MenuWorld w;  // level 4
    if (r.before > 0) GameSettings::OfferBestTime(4, r.before);
    GameSettings::InfiniteDarts(r.assist);
    ASSERT_NE(w.find("GameFinish/Panel/Assist"), nullptr);
    w.play();
    w.seconds(r.playSeconds);
    w.gm->GameFinish(0);
    ASSERT_TRUE(w.untilShown("GameFinish"));
    w.frames(2);
    EXPECT_EQ(w.shown("GameFinish/Panel/Assist"), r.assist);
    // Play starts 2 s after the scene, 0.1 s before play() returns.
    const float played = r.best == r.before ? r.best : r.best + 0.1f;
    EXPECT_NEAR(GameSettings::BestTime(4), played, 0.02) << r.playSeconds << " s";
  }
}

TEST(Options, AKeyInUseIsRefusedAndResetBringsTheDefaultsBack) {
  test::FlowWorld world;
  auto* options = world.create("Options")->addComponent<Menu_Options>();
  options->messageText = world.create("Message")->addComponent<host::UiText>();
  struct Case {
    int action;
    const char* key;
    bool pad;
    const char* message;  // "" when it binds
  } cases[] = {{keys::Jump, "J", false, "J is already used for Melee"},
               {keys::Jump, "Right", false, "Right is already used for Move right"},
               {keys::Melee, "Up", false, "Up is already used for Jump"},
               {keys::Jump, "Pad X", true, "Pad X is already used for Dart"},
               {keys::Jump, "W", false, ""},
               {keys::Melee, "W", false, "W is already used for Jump"},
               {keys::Jump, "Pad Y", true, "Pad Y is already used for Power dart"},
               {keys::Dogge, "Pad Left Trigger", true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(options->Bind(c.action, c.key, c.pad), c.message[0] == '\0');
    if (c.message[0]) {
      EXPECT_EQ(options->messageText->text, c.message);
    }
  }
  EXPECT_EQ(keys::AssignedKey(keys::Jump), "W");
  EXPECT_EQ(keys::AssignedPad(keys::Dogge), "Pad Left Trigger");
  options->ResetBindings();
  EXPECT_EQ(keys::AssignedKey(keys::Jump), "Space");
  EXPECT_EQ(keys::AssignedPad(keys::Dogge), "Pad Right Shoulder");
}

}  // namespace

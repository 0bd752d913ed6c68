// The game manager: start, the listener broadcast, finish, unlock, death with and without a
// continue, the continue itself, level music, darts, developer shortcuts and their analytics.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ads/AdsScript.h"
#include "flow/DefaultValue.h"
#include "flow/FlowWorld.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "common/IListener.h"
#include "ui/MenuManager.h"
#include "ui/Menu_AskSaveMe.h"
#include "flow/SoundManager.h"
#include "flow/CharacterHolder.h"
#include "flow/Register.h"
#include "host/core/Trace.h"
#include "host/data/PrefabLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "player/Player.h"

namespace {

// Counts the game-flow events and the state the game was in when each arrived.
class RecordingListener : public host::Component, public IListener {
 public:
  void IPlay() override { record("IPlay"); }
  void ISuccess() override { record("ISuccess"); }
  void IGameOver() override { record("IGameOver"); }
  void IOnRespawn() override { record("IOnRespawn"); }
  // Adds one for each match, as the comparison converts to 0 or 1.
  int count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e.name == event;
    return n;
  }
  struct Event {
    std::string name;
    GameState state;
  };
  std::vector<Event> events;

 private:
  // The state is read while the event is being delivered, which lets tests tell whether the
  // manager changed its state before or after the broadcast. A game manager must exist by then.
  void record(const char* name) { events.push_back({name, GameManager::Instance->State}); }
};

// A missing parameter turns into a marker text, so a comparison fails readably instead of
// dereferencing null. A value of another type makes std::get throw.
std::string text(const host::AnalyticsValue* v) { return v ? std::get<std::string>(*v) : "<none>"; }
long long integer(const host::AnalyticsValue* v) { return v ? std::get<std::int64_t>(*v) : -999; }

class GameManagerTest : public ::testing::Test {
 protected:
  // The world member is built before this body runs and resets the flow values, so the level and
  // the lives set here are not overwritten. The level is set before the manager is made.
  GameManagerTest() {
    GlobalValue::levelPlaying = 4;
    gm = world.create("GameManager")->addComponent<GameManager>();
    menu = world.create("MenuManager")->addComponent<MenuManager>();
    // The continue offer asks (no stored life) and counts down its 150 frames.
    host::GameObject* saveMe = world.create("SaveMe");
    // Switched off before the component is added, so the countdown does not begin until the menu
    // opens the panel.
    saveMe->setActive(false);
    offer = saveMe->addComponent<Menu_AskSaveMe>();
    menu->SaveMe = saveMe;
    GlobalValue::SaveLives(0);
    sound = world.create("SoundManager")->addComponent<SoundManager>();
    world.create("Ads")->addComponent<AdsScript>();
    listener = world.create("Listener")->addComponent<RecordingListener>();
    world.step(1);
  }

  // Lets the menu's start sequence start the level.
  void play() {
    // The start falls between 1.8 and 2.1 s after the scene begins. Events and analytics from the
    // start are then cleared, so that tests count only what follows. A failed assertion here
    // leaves this helper, not the calling test.
    world.stepSeconds(2.1f);
    ASSERT_EQ(gm->State, GameState::Playing);
    listener->events.clear();
    world.analytics().clear();
  }
  std::vector<std::string> paramNames(const host::AnalyticsEvent* e) {
    std::vector<std::string> names;
    // A null event gives an empty list, which then fails the comparison of names.
    if (e)
      for (const auto& p : e->params) names.push_back(p.name);
    return names;
  }

  // Declared first, so it is destroyed last; the pointers below refer to components on objects
  // that live in this world.
  test::FlowWorld world;
  GameManager* gm = nullptr;
  MenuManager* menu = nullptr;
  Menu_AskSaveMe* offer = nullptr;
  SoundManager* sound = nullptr;
  RecordingListener* listener = nullptr;
};

TEST_F(GameManagerTest, LevelStartsTwoSecondsAfterTheSceneAndReportsIt) {
  EXPECT_EQ(gm->State, GameState::Menu);
  world.stepSeconds(1.8f);
  EXPECT_EQ(gm->State, GameState::Menu);
  world.stepSeconds(0.3f);
  EXPECT_EQ(gm->State, GameState::Playing);
  ASSERT_EQ(listener->count("IPlay"), 1);
  EXPECT_EQ(listener->events[0].state, GameState::Playing);  // the state changed first
  EXPECT_EQ(world.logCount("startGame"), 1);

  const host::AnalyticsEvent* e = world.analytics().last(host::Analytics::kLevelStart);
  ASSERT_NE(e, nullptr);
  // The comparison covers the order of the parameters as well as their names.
  EXPECT_EQ(paramNames(e), (std::vector<std::string>{"level", "version", "network_state", "region", "local_time"}));
  EXPECT_EQ(integer(e->find("level")), 4);
  EXPECT_EQ(integer(e->find("network_state")), 1);
  // Region and time come from the fixed device of the world: locale en_US and a clock at 09:05:33.
  EXPECT_EQ(text(e->find("region")), "United States");
  EXPECT_EQ(text(e->find("local_time")), "09:05:33");
}

TEST_F(GameManagerTest, BroadcastReachesListenersOfActiveObjectsOnly) {
  host::GameObject* sleeping = world.create("Sleeping");
  auto* asleep = sleeping->addComponent<RecordingListener>();
  sleeping->setActive(false);
  // Called directly, well before the menu's own start sequence would do it.
  gm->StartGame();
  EXPECT_EQ(listener->count("IPlay"), 1);
  EXPECT_EQ(asleep->count("IPlay"), 0);
  sleeping->setActive(true);
  gm->GameFinish(0);
  EXPECT_EQ(asleep->count("ISuccess"), 1);  // the scan is made at each event
}

TEST_F(GameManagerTest, SecondFinishIsIgnored) {
  play();
  gm->GameFinish(1);
  gm->GameFinish(1);
  EXPECT_EQ(gm->State, GameState::Finish);
  EXPECT_EQ(listener->count("ISuccess"), 1);
  EXPECT_EQ(world.logCount("GameFinish"), 1);
  EXPECT_EQ(world.analytics().count(host::Analytics::kLevelEnd), 1);
  const host::AnalyticsEvent* e = world.analytics().last(host::Analytics::kLevelEnd);
  EXPECT_EQ(paramNames(e), (std::vector<std::string>{"level", "version", "region", "local_time"}));
  // The end of a level is reported in hours and minutes, while its start also carries the seconds.
  EXPECT_EQ(text(e->find("local_time")), "09:05");

  // The panels follow the delay, then the finish panel's own 2.2 s.
  world.stepSeconds(3.0f);
  EXPECT_EQ(menu->openPanel(), MenuManager::Panel::None);
  EXPECT_TRUE(sound->musicAudio->mute);  // the level music paused at the finish
  world.stepSeconds(0.4f);
  EXPECT_EQ(menu->openPanel(), MenuManager::Panel::GameFinish);
}

TEST_F(GameManagerTest, DeathWithoutCoinsOrAdvertisementIsFinalAtOnceAndCountsTheAttempt) {
  // With no coins the price of a continue cannot be met, so the death skips the waiting state.
  GlobalValue::SavedCoins(0);
  GlobalValue::SaveLives(5);  // lives do not buy a continue here
  play();
  gm->GameOver(false);
  EXPECT_EQ(gm->State, GameState::Dead);
  EXPECT_EQ(GlobalValue::Attempt(), 1);
  ASSERT_EQ(listener->count("IGameOver"), 1);
  EXPECT_EQ(listener->events[0].state, GameState::Playing);  // raised before the state became Dead
  EXPECT_EQ(world.analytics().count("dead"), 1);
  EXPECT_EQ(world.analytics().count("dead_inter"), 0);  // no interstitial was available
  EXPECT_EQ(paramNames(world.analytics().last("dead")),
            (std::vector<std::string>{"level", "version", "region", "local_time"}));

  gm->GameOver(false);  // dead stays dead, nothing counted twice
  EXPECT_EQ(GlobalValue::Attempt(), 1);
  EXPECT_EQ(world.analytics().count("dead"), 1);
  world.stepSeconds(2.1f);
  EXPECT_EQ(menu->openPanel(), MenuManager::Panel::GameOver);
}

TEST_F(GameManagerTest, DeathThatCanBePaidForOffersAContinueAndASecondDeathChangesNothing) {
  // A continue costs 100 coins, so 150 are enough for the offer to be made.
  GlobalValue::SavedCoins(150);
  play();
  gm->GameOver(false);
  EXPECT_EQ(gm->State, GameState::Waiting);
  // The attempt is counted on entering the waiting state, not when the death becomes final. A
  // later final death must therefore not count it again.
  EXPECT_EQ(GlobalValue::Attempt(), 1);
  EXPECT_TRUE(sound->musicAudio->mute);
  world.stepSeconds(0.5f);
  // This second report comes before the offer has opened. With no listener event and no "dead"
  // analytics either, the death is still open.
  gm->GameOver(false);
  EXPECT_EQ(gm->State, GameState::Waiting);
  EXPECT_EQ(GlobalValue::Attempt(), 1);
  EXPECT_EQ(listener->count("IGameOver"), 0);
  EXPECT_EQ(world.analytics().count("dead"), 0);
  world.stepSeconds(0.6f);  // the offer opens 1 s after the death
  EXPECT_EQ(menu->openPanel(), MenuManager::Panel::SaveMe);
}

TEST_F(GameManagerTest, ForcedGameOverWhileWaitingIsFinalWithoutASecondAttempt) {
  GlobalValue::SavedCoins(150);
  play();
  gm->GameOver(false);
  // Passing true ends the game although the coins would pay for a continue. The attempt was
  // already counted by the first call and stays at 1.
  gm->GameOver(true);
  EXPECT_EQ(gm->State, GameState::Dead);
  EXPECT_EQ(GlobalValue::Attempt(), 1);
  EXPECT_EQ(listener->count("IGameOver"), 1);
  // Here the event arrives in the waiting state, unlike a direct final death, where listeners
  // still see the playing state.
  EXPECT_EQ(listener->events[0].state, GameState::Waiting);
  EXPECT_EQ(world.analytics().count("dead"), 1);
}

TEST_F(GameManagerTest, UnansweredContinueOfferEndsTheGameAfterItsCountdown) {
  GlobalValue::SavedCoins(150);
  play();
  gm->GameOver(false);
  world.stepSeconds(1.1f);
  ASSERT_EQ(menu->openPanel(), MenuManager::Panel::SaveMe);
  // At 60 frames a second, 150 frames last 2.5 s. The offer opened about 0.1 s ago, so some 2.4 s
  // of it have passed after this step and 2.7 s after the next.
  world.stepSeconds(2.3f);  // 150 frames
  EXPECT_EQ(gm->State, GameState::Waiting);
  world.stepSeconds(0.3f);
  EXPECT_EQ(gm->State, GameState::Dead);
  // Letting the offer run out costs nothing.
  EXPECT_EQ(GlobalValue::SavedCoins(), 150);
}

TEST_F(GameManagerTest, PaidContinueRespawnsAndKeepsScoreCoinsAndDarts) {
  GlobalValue::SavedCoins(150);
  GlobalValue::Bullets(2);
  // Set before the start, so the later check also shows that starting the level does not clear the
  // points.
  gm->Point = 30;
  play();
  gm->GameOver(false);
  world.stepSeconds(1.1f);
  offer->SaveByCoin();
  EXPECT_EQ(GlobalValue::SavedCoins(), 50);  // the continue's price, nothing else
  ASSERT_EQ(listener->count("IOnRespawn"), 1);
  // Listeners respawn while the game still waits; play resumes only after a grace time.
  EXPECT_EQ(listener->events.back().state, GameState::Waiting);
  EXPECT_EQ(menu->openPanel(), MenuManager::Panel::None);
  // Still waiting at 1.4 s and playing at 1.6 s, which puts the grace time at about 1.5 s.
  world.stepSeconds(1.4f);
  EXPECT_EQ(gm->State, GameState::Waiting);
  world.stepSeconds(0.2f);
  EXPECT_EQ(gm->State, GameState::Playing);
  EXPECT_FALSE(sound->musicAudio->mute);
  EXPECT_EQ(gm->Point, 30);
  EXPECT_EQ(GlobalValue::SavedCoins(), 50);
  EXPECT_EQ(GlobalValue::Bullets(), 2);
}

TEST_F(GameManagerTest, FinalDeathDuringTheRespawnGraceStaysFinal) {
  // Exactly the price of one continue.
  GlobalValue::SavedCoins(100);
  play();
  gm->GameOver(false);
  world.stepSeconds(1.1f);
  offer->SaveByCoin();  // coins now 0: the next death cannot be paid for
  world.stepSeconds(0.5f);
  gm->GameOver(false);
  EXPECT_EQ(gm->State, GameState::Dead);
  // This runs past the moment when the continue would have resumed play. That pending step must
  // not bring a dead game back to the playing state.
  world.stepSeconds(2.0f);
  EXPECT_EQ(gm->State, GameState::Dead);
}

TEST_F(GameManagerTest, DeathReportsOutsideAPlayedLevelAreIgnored) {
  // A player below the camera reports a death every frame, in every state.
  GlobalValue::SavedCoins(150);
  gm->GameOver(false);  // still on the start screen
  EXPECT_EQ(gm->State, GameState::Menu);
  play();
  gm->GameFinish(0);
  // Repeated over several frames, with the finish sequence running, to show that no report slips
  // in between.
  for (int frame = 0; frame < 5; ++frame) {
    gm->GameOver(false);
    world.step(1);
  }
  EXPECT_EQ(gm->State, GameState::Finish);
  EXPECT_EQ(GlobalValue::Attempt(), 0);
  // The finish panel still arrives, so the ignored deaths did not replace it with the game over
  // panel.
  world.stepSeconds(2.5f);
  EXPECT_EQ(menu->openPanel(), MenuManager::Panel::GameFinish);
}

TEST_F(GameManagerTest, UnlockRaisesOnlyTheHighestLevel) {
  GlobalValue::LevelHighest(5);
  // Level 3 lies below the highest level 5, so replaying it unlocks, logs and reports nothing.
  GlobalValue::levelPlaying = 3;
  gm->UnlockLevel();
  EXPECT_EQ(GlobalValue::LevelHighest(), 5);
  EXPECT_EQ(world.logCount("Unlock new level"), 0);
  EXPECT_EQ(world.analytics().count("level_unlock"), 0);

  // Playing the highest level itself opens the next one, and the analytics carry the newly opened
  // number, 6, not the level just played.
  GlobalValue::levelPlaying = 5;
  gm->UnlockLevel();
  EXPECT_EQ(GlobalValue::LevelHighest(), 6);
  EXPECT_EQ(world.logCount("Unlock new level"), 1);
  const host::AnalyticsEvent* e = world.analytics().last("level_unlock");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(integer(e->find("level")), 6);
}

TEST_F(GameManagerTest, LevelMusicComesFromTheBlockOfTenLevels) {
  const std::vector<host::AudioClip> three{{"a.wav"}, {"b.wav"}, {"c.wav"}};
  const std::vector<host::AudioClip> two{{"a.wav"}, {"b.wav"}};
  struct Case {
    const std::vector<host::AudioClip>* musics;
    int level;
    const char* expected;
  } cases[] = {{&three, 25, "c.wav"}, {&two, 25, "b.wav"}, {&three, 9, "a.wav"},
               {&three, 10, "b.wav"}, {&three, 1, "a.wav"}, {&three, -1, "a.wav"}};
  for (const Case& c : cases) {
    const host::AudioClip* clip = GameManager::MusicForLevel(*c.musics, c.level);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->path, c.expected) << "level " << c.level;
  }
  // An empty list has no clip to fall back on, so callers must be ready for null.
  EXPECT_EQ(GameManager::MusicForLevel({}, 3), nullptr);

  gm->backgroundMusics = three;
  GlobalValue::levelPlaying = 25;
  gm->StartGame();
  EXPECT_EQ(sound->musicsGame.path, "c.wav");
}

TEST_F(GameManagerTest, LevelMusicIsLeftAloneWhenSwitchedOff) {
  gm->backgroundMusics = {{"a.wav"}};
  gm->playGameMusic = false;
  sound->musicsGame = {"scene.wav"};
  gm->StartGame();
  EXPECT_EQ(sound->musicsGame.path, "scene.wav");
}

TEST_F(GameManagerTest, DartsAddToTheStockUnlessUnlimited) {
  GlobalValue::Bullets(2);
  // The stock is checked in the stored preferences, because GlobalValue::Bullets() clamps what it
  // reads to the limit of 6 and would hide the 15 below.
  gm->AddBullet(3);
  EXPECT_EQ(world.prefs().getInt("Bullets"), 5);
  gm->AddBullet(10);  // stored above the capacity, read clamped
  EXPECT_EQ(world.prefs().getInt("Bullets"), 15);
  EXPECT_EQ(GlobalValue::Bullets(), 6);
  gm->AddBullet(INT_MAX);  // saturates instead of wrapping negative
  EXPECT_EQ(world.prefs().getInt("Bullets"), INT_MAX);

  // With the unlimited flag set, adding leaves the stored number alone and only writes a log line.
  world.create("Tuning")->addComponent<DefaultValue>()->defaultBulletMax = true;
  GlobalValue::Bullets(1);
  gm->AddBullet(3);
  EXPECT_EQ(world.prefs().getInt("Bullets"), 1);
  EXPECT_EQ(world.logCount("NO LIMIT BULLET"), 1);
}

TEST_F(GameManagerTest, DeveloperShortcutsNeedLeftControl) {
  GlobalValue::SavedCoins(10);
  GlobalValue::SaveLives(1);
  world.frameWithKeys({"G"});
  EXPECT_EQ(GlobalValue::SavedCoins(), 10);
  // Each call presses and releases its keys, so every shortcut fires once: 10 coins become 1000009
  // and 1 life becomes 1000.
  world.frameWithKeys({"Left Ctrl", "G"});
  world.frameWithKeys({"Left Ctrl", "L"});
  EXPECT_EQ(GlobalValue::SavedCoins(), 1000009);
  EXPECT_EQ(GlobalValue::SaveLives(), 1000);

  play();
  world.frameWithKeys({"Left Ctrl", "F"});  // the finish panels without a state change
  EXPECT_EQ(gm->State, GameState::Playing);
  EXPECT_EQ(listener->count("ISuccess"), 0);
  // The shortcut opens the panels directly, so only the finish panel's own 2.2 s has to pass.
  world.stepSeconds(2.3f);
  EXPECT_EQ(menu->openPanel(), MenuManager::Panel::GameFinish);
}

TEST_F(GameManagerTest, KeyFlagIsKept) {
  gm->isHasKey(true);
  EXPECT_TRUE(gm->isHasKey());
  gm->isHasKey(false);
  EXPECT_FALSE(gm->hasKey);
}

TEST_F(GameManagerTest, TraceColumnIsTheGameStateAsItsNumber) {
  // Trace columns are shared by the whole process, so they are cleared before and after to keep
  // other tests' columns out of the file and this one out of theirs.
  host::Trace::clearColumns();
  registerFlowTraceColumns();
  // The process id keeps test programs that run at the same time from writing to the same file.
  const auto path = std::filesystem::temp_directory_path() / ("ridgeline_flow_trace_" + std::to_string(::getpid()) + ".csv");
  ASSERT_TRUE(host::Trace::open(path.string()));
  host::Trace::writeRow();
  gm->State = GameState::Waiting;
  host::Trace::writeRow();
  // Closed before reading, so that both rows are in the file.
  host::Trace::close();
  host::Trace::clearColumns();
  std::ifstream in(path);
  std::string header, first, second;
  std::getline(in, header);
  std::getline(in, first);
  std::getline(in, second);
  std::filesystem::remove(path);
  // The flow column is the last one, so the text after the final comma is enough. Menu is written
  // as 0 and Waiting as 4.
  EXPECT_EQ(header.substr(header.rfind(',') + 1), "state");
  EXPECT_EQ(first.substr(first.rfind(',') + 1), "0");
  EXPECT_EQ(second.substr(second.rfind(',') + 1), "4");
}

TEST(GameManagerCharacterTest, PickedCharacterReplacesThePlaceholderPlayer) {
  test::FlowWorld world;
  // Built among the templates, so the hero is not part of the running scene until the manager
  // makes a copy of it.
  host::GameObject* hero = host::PrefabLoader::buildFromText(R"({"name": "Hero"})", world.engine().templates(), "hero.json");
  hero->addComponent<Player>();
  auto* holder = world.create("Holder")->addComponent<CharacterHolder>();
  holder->Characters = {hero};
  holder->CharacterPicked = hero;
  host::GameObject* placeholder = world.create("Placeholder");
  placeholder->addComponent<Player>();
  // A position away from the origin shows that the hero takes over the placeholder's place and
  // does not keep its own.
  placeholder->transform().setPosition({3, 4, 0});

  auto* gm = world.create("GameManager")->addComponent<GameManager>();
  world.step(1);
  ASSERT_TRUE(gm->Player);
  EXPECT_EQ(gm->Player->gameObject()->name(), "Hero");
  EXPECT_EQ(gm->Player->transform().position(), (host::Vec3{3, 4, 0}));
  EXPECT_EQ(world.engine().find("Placeholder"), nullptr);
  EXPECT_EQ(gm->currentCheckpoint, (host::Vec2{3, 4}));  // the first respawn point is the start
}

TEST(GameManagerCharacterTest, WithoutPickedCharacterThePlaceholderStays) {
  test::FlowWorld world;
  host::GameObject* placeholder = world.create("Placeholder");
  Player* player = placeholder->addComponent<Player>();
  // The holder exists but has no character picked, which must leave the player that is already in
  // the scene in use.
  world.create("Holder")->addComponent<CharacterHolder>();
  auto* gm = world.create("GameManager")->addComponent<GameManager>();
  world.step(1);
  EXPECT_EQ(gm->Player.get(), player);
}

}  // namespace

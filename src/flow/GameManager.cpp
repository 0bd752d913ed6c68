#include "flow/GameManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "ads/AdsScript.h"
#include "flow/CharacterHolder.h"
#include "flow/DefaultValue.h"
#include "flow/FlowAnalytics.h"
#include "flow/GameSettings.h"
#include "flow/GlobalValue.h"
#include "flow/PlayerLink.h"
#include "flow/SoundManager.h"
#include "host/components/Keyboard.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/data/SceneManager.h"
#include "host/prefs/PrefStore.h"

namespace {

// Stored counters add without wrapping round: a developer shortcut pressed twice must not turn
// a huge coin total negative.
int saturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// The key icon of the level interface belongs to the interface code; it is told by operation
// name so the flow does not depend on it.
void tellKeyIcon(const char* op) {
  for (const auto& object : host::Engine::instance().activeScene().objects()) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& c : object->components())
      if (c->type().name == "KeyUI") {
        c->callOperation(op);
        return;
      }
  }
}

}  // namespace

void GameManager::operations(host::OpTable<GameManager>& t) {
  t("StartGame", &GameManager::StartGame);
  t("GameFinish", &GameManager::GameFinish);
  t("FinishGame", &GameManager::FinishGame);
  t("UnlockLevel", &GameManager::UnlockLevel);
  t("GameOver", &GameManager::GameOver);
  t("Continue", &GameManager::Continue);
  t("ResetLevel", &GameManager::ResetLevel);
  t("AddPoint", &GameManager::AddPoint);
  t("AddBullet", &GameManager::AddBullet);
}

// ---------------------------------------------------------------- creation and start

void GameManager::Awake() {
  host::Time::setTargetFrameRate(60);
  isSpecialBullet = false;
  Instance = this;
  State = GameState::Menu;
  listeners_.reserve(64);
  // Interned once so the per-frame shortcut check allocates nothing.
  keys_ = {host::Keyboard::id("Left Ctrl"), host::Keyboard::id("Left Shift"), host::Keyboard::id("R"),
           host::Keyboard::id("L"),         host::Keyboard::id("G"),          host::Keyboard::id("F"),
           host::Keyboard::id("U")};
  FindPlayer();
  SwapCharacter();
}

void GameManager::FindPlayer() { Player = flow::PlayerRef::FindInScene(); }

void GameManager::SwapCharacter() {
  CharacterHolder* holder = CharacterHolder::Instance.get();
  if (!holder || !holder->CharacterPicked) return;
  host::GameObject* placeholder = Player.object();
  if (!placeholder) return;
  const host::Transform& at = placeholder->transform();
  host::GameObject* copy =
      host::Engine::instance().instantiate(*holder->CharacterPicked, at.position(), at.rotation());
  host::Engine::instance().destroy(placeholder);
  // The placeholder is still in the scene until the end of the frame, so look in the copy.
  Player = flow::PlayerRef::FindIn(copy);
  playerCharacter = holder->CharacterIdentity(holder->CharacterPicked.get());
}

void GameManager::Start() {
  // The level builder may have made the map (and its player) after this manager was created.
  if (!Player.object()) {
    FindPlayer();
    SwapCharacter();
  }
  menuManager = ILevelMenus::Instance ? ILevelMenus::Instance
                                      : InterfaceRef<ILevelMenus>(host::Engine::instance().findObjectOfType<ILevelMenus>());
  currentCheckpoint = Player.position();
  soundManager = host::Engine::instance().findObjectOfType<SoundManager>();
  if (soundManager) SoundManager::PlaySfx(soundManager->beginSoundInMainMenu);
}

void GameManager::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void GameManager::Update() { ShortKey(); }

// ---------------------------------------------------------------- small operations

void GameManager::isHasKey(bool value) {
  tellKeyIcon(value ? "Get" : "Used");
  hasKey = value;
}

bool GameManager::canBeSave() const {
  if (GlobalValue::SavedCoins() >= continueCoinCost) return true;
  return AdsScript::instance && AdsScript::instance->CheckRewardBasedVideo();
}

void GameManager::AddBullet(int addbullet) {
  if (DefaultValue::Instance && DefaultValue::Instance->defaultBulletMax) {
    host::Log::warning("NO LIMIT BULLET");
    return;
  }
  GlobalValue::Bullets(saturatingAdd(GlobalValue::Bullets(), addbullet));
}

void GameManager::AddPointAt(int addpoint, host::Vec2 at) {
  AddPoint(addpoint);
  IFloatingTexts* texts = IFloatingTexts::Instance.get();
  if (!texts || addpoint <= 0) return;
  char digits[16];
  std::snprintf(digits, sizeof digits, "+%d", addpoint);
  texts->ShowMessage(digits, at);
}

void GameManager::ShowFloatingText(const std::string& text, host::Vec2 positon, host::Color color) {
  if (!FloatingText) return;
  host::GameObject* parent = menuManager ? menuManager.component()->gameObject() : nullptr;
  host::GameObject* copy = host::Engine::instance().instantiate(*FloatingText, parent);
  if (!copy) return;
  if (host::Camera* camera = host::Camera::main())
    copy->transform().setPosition(camera->worldToScreenPoint(host::Vec3(positon)));
  // The text keeps following the world point as the camera moves.
  if (auto* floating = copy->getComponent<IFloatingText>()) floating->SetText(text, color, positon);
}

// ---------------------------------------------------------------- the listener broadcast

void GameManager::Broadcast(void (IListener::*event)()) {
  listeners_.clear();
  host::Engine::instance().findObjectsOfType<IListener>(listeners_);
  // A listener may switch others off or destroy them while reacting; it still got the event if
  // it was active when the event was raised, as the scan is taken once.
  for (IListener* listener : listeners_) (listener->*event)();
}

// ---------------------------------------------------------------- level start and finish

const host::AudioClip* GameManager::MusicForLevel(const std::vector<host::AudioClip>& musics, int level) {
  if (musics.empty()) return nullptr;
  // Test play (level -1) and level 0 take the first block's music.
  const int block = std::max(level, 0) / 10;
  return &musics[static_cast<size_t>(std::min(block, static_cast<int>(musics.size()) - 1))];
}

void GameManager::StartGame() {
  State = GameState::Playing;
  playStartTime_ = host::Time::time();
  Broadcast(&IListener::IPlay);
  if (playGameMusic && soundManager)
    if (const host::AudioClip* music = MusicForLevel(backgroundMusics, GlobalValue::levelPlaying))
      soundManager->musicsGame = *music;
  SoundManager::PlayGameMusic();
  host::Log::info("startGame");
  flow::LogLevelStart();
}

void GameManager::GameFinish(int delay) {
  if (State == GameState::Finish) return;
  State = GameState::Finish;
  // The level's time, from the start of play to here in game time; a run with any assist on is
  // not a record.
  if (GlobalValue::levelPlaying > 0 && GameSettings::AssistMask() == 0)
    GameSettings::OfferBestTime(GlobalValue::levelPlaying, static_cast<float>(host::Time::time() - playStartTime_));
  Broadcast(&IListener::ISuccess);
  invoke("FinishGame", static_cast<float>(delay));
  host::Log::info("GameFinish");
  host::Analytics::logEvent(host::Analytics::kLevelEnd, flow::StandardParams(GlobalValue::levelPlaying));
}

void GameManager::FinishGame() {
  Player.GameFinish();
  if (menuManager) menuManager->Gamefinish();
  if (soundManager) {
    soundManager->PauseMusic(true);
    SoundManager::PlaySfx(soundManager->soundGamefinish, 0.3f);
  }
}

constexpr int kLevelsPerWorld = 10;  // the world choice's pages

void GameManager::UnlockLevel() {
  if (GlobalValue::levelPlaying != GlobalValue::LevelHighest()) return;
  GlobalValue::LevelHighest(GlobalValue::LevelHighest() + 1);
  // The last level of a world opens the next world.
  if (GlobalValue::levelPlaying > 0 && GlobalValue::levelPlaying % kLevelsPerWorld == 0) {
    const int world = GlobalValue::levelPlaying / kLevelsPerWorld + 1;
    if (host::Prefs::store().getInt(GlobalValue::WorldReached, 1) < world)
      host::Prefs::store().setInt(GlobalValue::WorldReached, world);
  }
  host::Log::warning("Unlock new level");
  host::Analytics::logEvent("level_unlock", flow::StandardParams(GlobalValue::LevelHighest()));
}

// ---------------------------------------------------------------- death and continue

void GameManager::GameOver(bool forceGameOver) {
  // A fall below the camera reports a death every frame in every state; once the level is
  // finished (or not started yet) that is no death at all: no attempt is counted and no
  // continue offer covers the finish panel.
  if (State == GameState::Finish || State == GameState::Menu) return;
  startCoroutine(GameOverCo(forceGameOver));
}

host::Coroutine GameManager::GameOverCo(bool forceGameOver) {
  if (State == GameState::Dead) co_return;
  // In the grace time after a continue the player is alive again: its death is a new death and
  // ends that life, even though the state still reads Waiting.
  const bool offerOpen = State == GameState::Waiting && !respawnGrace_;
  if (respawnGrace_) {
    respawnGrace_ = false;
    ++continueSerial_;
  }
  if (!offerOpen) {
    GlobalValue::Attempt(saturatingAdd(GlobalValue::Attempt(), 1));
    AdsScript* ads = AdsScript::instance.get();
    if (ads && ads->CanShowInterstitial()) flow::LogStandardEvent("dead_inter");
    if (ads) ads->ShowInterstitial();
  }

  // The offer is open: a further report is the same death (a body below the camera limit
  // reports every frame), whatever can still be paid. Only the offer's countdown ends it, so a
  // rewarded advertisement that used the last ready ad does not turn into a game over.
  if (offerOpen && !forceGameOver) co_return;
  if (!forceGameOver && canBeSave()) {
    State = GameState::Waiting;
    Player.Kill();
    flow::StopMoveInput();
    if (menuManager) menuManager->TurnGUI(false);
    if (soundManager) soundManager->PauseMusic(true);
    if (menuManager) menuManager->OpenSaveMe(true);
    co_return;
  }

  Broadcast(&IListener::IGameOver);
  flow::StopMoveInput();
  State = GameState::Dead;
  if (menuManager) menuManager->GameOver();
  if (soundManager) {
    SoundManager::PlaySfx(soundManager->soundGameover, 0.5f);
    soundManager->PauseMusic(true);
  }
  flow::LogStandardEvent("dead");
}

void GameManager::Continue() { startCoroutine(ContinueCo()); }

host::Coroutine GameManager::ContinueCo() {
  Broadcast(&IListener::IOnRespawn);
  if (menuManager) menuManager->OpenSaveMe(false);
  const int serial = ++continueSerial_;
  respawnGrace_ = true;
  Player.RespawnAt(currentCheckpoint);
  co_await host::WaitForSeconds{1.5f};
  // A second death during the grace time (a new offer or the final game over) or a finish must
  // not be undone.
  if (serial != continueSerial_) co_return;
  respawnGrace_ = false;
  if (State != GameState::Waiting) co_return;
  State = GameState::Playing;
  if (menuManager && !hideGUI) menuManager->TurnGUI(true);
  if (soundManager) soundManager->PauseMusic(false);
}

void GameManager::ResetLevel() {
  host::Time::setTimeScale(1);
  SoundManager::Click();
  if (menuManager)
    menuManager->LoadAsynchronously(host::SceneManager::activeSceneName());
  else
    host::SceneManager::loadSceneAsync(host::SceneManager::activeSceneName());
}

// ---------------------------------------------------------------- developer shortcuts

void GameManager::ShortKey() {
  using host::Keyboard;
  const ShortKeys& k = keys_;
  if (!Keyboard::held(k.ctrl)) return;
  // Left Ctrl + R alone is the input mapping's restart (ControllerInput): one owner, one reload.
  if (Keyboard::held(k.shift) && Keyboard::pressed(k.r)) {
    host::Prefs::store().deleteAll();
    host::SceneManager::loadScene(0);
  }
  if (Keyboard::pressed(k.l)) GlobalValue::SaveLives(saturatingAdd(GlobalValue::SaveLives(), 999));
  if (Keyboard::pressed(k.g)) GlobalValue::SavedCoins(saturatingAdd(GlobalValue::SavedCoins(), 999999));
  if (Keyboard::pressed(k.f)) FinishGame();
  if (Keyboard::pressed(k.u)) {
    host::Prefs::store().setInt(GlobalValue::WorldReached, INT_MAX);
    GlobalValue::LevelHighest(9999);
    host::SceneManager::loadSceneAsync(1);
    SoundManager::Click();
  }
}

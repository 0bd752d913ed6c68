#pragma once
// The controller of a level run: one per level scene (GameManager::Instance). It owns the game
// state, the player reference, the checkpoint, the level score, the key flag and the continue
// price; starts the level, raises the game-flow events (IListener) to every listening object,
// and handles death (continue offer or final game over), continue, finish and level unlock, with
// their analytics events. It draws nothing itself: panels belong to MenuManager.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/input/Input.h"
#include "common/IListener.h"
#include "common/ILevelMenus.h"
#include "common/LayerMaskField.h"
#include "flow/PlayerLink.h"

class SoundManager;

enum class GameState : int { Menu = 0, Playing = 1, Dead = 2, Finish = 3, Waiting = 4 };

class GameManager : public host::Component {
 public:
  using GameState = ::GameState;

  static inline host::Ref<GameManager> Instance;

  GameState State = GameState::Menu;
  LayerMaskField playerLayer;
  LayerMaskField enemyLayer;
  LayerMaskField groundLayer;
  bool playGameMusic = true;
  // Level music, one entry per block of ten level numbers.
  std::vector<host::AudioClip> backgroundMusics;
  // While a rewarded advertisement for a continue runs; freezes the continue countdown.
  bool isWatchingAd = false;
  int continueCoinCost = 100;
  host::Ref<host::GameObject> FadeInEffect;
  host::Ref<host::GameObject> FloatingText;
  InterfaceRef<ILevelMenus> menuManager;
  host::Vec2 currentCheckpoint;
  bool isSpecialBullet = false;
  bool hasKey = false;
  flow::PlayerRef Player;
  host::Ref<SoundManager> soundManager;
  bool isNoLives = false;
  int MissionStarCollected = 0;
  bool hideGUI = false;
  int Point = 0;
  // The identity (CharacterHolder::CharacterIdentity) of the character template spawned in place
  // of the level's own player; 0 while the level's player stays.
  int playerCharacter = 0;
  int savePointCheckPoint = 0;
  int Coin = 0;
  int saveCoinCheckPoint = 0;
  int checkpointBigStar = 0;

  template <class V>
  void fields(V& v) {
    v("playerLayer", playerLayer);
    v("enemyLayer", enemyLayer);
    v("groundLayer", groundLayer);
    v("playGameMusic", playGameMusic);
    v("backgroundMusics", backgroundMusics);
    v("continueCoinCost", continueCoinCost, host::FieldRange{0, 1000000000});
    v("FadeInEffect", FadeInEffect);
    v("FloatingText", FloatingText);
    v("isNoLives", isNoLives);
    v("hideGUI", hideGUI);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The key flag; setting it tells the key icon of the level interface first.
  bool isHasKey() const { return hasKey; }
  void isHasKey(bool value);

  // True when a continue can be paid for: enough stored coins, or a rewarded advertisement ready.
  bool canBeSave() const;
  void AddPoint(int addpoint) { Point += addpoint; }
  // Points won at a place in the world: added, and shown there as a floating "+N" (from the pool).
  void AddPointAt(int addpoint, host::Vec2 at);
  // Adds darts to the stored stock (nothing with unlimited darts).
  void AddBullet(int addbullet);
  void SaveCheckPoint(host::Vec2 newCheckpoint) { currentCheckpoint = newCheckpoint; }
  void ShowFloatingText(const std::string& text, host::Vec2 positon, host::Color color);

  void StartGame();
  // Finishes the level; ignored when already finished. The panels follow after `delay` seconds.
  void GameFinish(int delay);
  // Raises the highest unlocked level when the level just played is the highest one.
  void UnlockLevel();
  // Every death calls GameOver(false); the continue countdown calls GameOver(true). Ignored in
  // Menu and Finish (a fall below the camera reports a death every frame, in every state), and in
  // Dead; in Waiting (the offer open) only the forced call counts, and it ends the game.
  void GameOver(bool forceGameOver);
  void Continue();
  void ResetLevel();

  // The sequences themselves (the continue panel starts ContinueCo directly).
  host::Coroutine GameOverCo(bool forceGameOver);
  host::Coroutine ContinueCo();

  // Calls one game-flow event on every IListener of an active object, scanned now.
  void Broadcast(void (IListener::*event)());

  // The level music for a level number: backgroundMusics[min(level / 10, count - 1)], or none.
  static const host::AudioClip* MusicForLevel(const std::vector<host::AudioClip>& musics, int level);

  static void operations(host::OpTable<GameManager>& t);

 private:
  double playStartTime_ = 0;  // game time at the start of play, for the level's best time
  void FinishGame();
  void ShortKey();
  void FindPlayer();
  void SwapCharacter();
  std::vector<IListener*> listeners_;  // reused by every broadcast
  // The 1.5 s after a continue: the state is still Waiting but the player lives again, so a
  // death then is a new one. Each continue and each such death takes the next number, so a
  // continue's sequence knows when a later death has overtaken it.
  bool respawnGrace_ = false;
  int continueSerial_ = 0;
  struct ShortKeys {
    host::KeyId ctrl = 0, shift = 0, r = 0, l = 0, g = 0, f = 0, u = 0;
  } keys_;
};

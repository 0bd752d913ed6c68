/*
 * Holds the game's settings as plain fields with built-in defaults, which fields() exposes by name
 * to a visitor. Awake claims Instance, and Start then publishes the dart capacity to GlobalValue
 * and marks the object to outlive its scene. Other code reads the settings through Instance.
 */
#pragma once
// The tuning object: one per program run, it survives scene loads once it has started. First-run
// stock, prices, the unlimited-darts switch, the base dart capacity and the keyboard bindings.
// Callers test DefaultValue::Instance for presence before use.
#include <string>

#include "host/core/Component.h"

class DefaultValue : public host::Component {
 public:
  enum class ContinueAdType { rewardedVideo = 0, None = 1 };
  enum class NormalBulletType { SinglePress = 0, HoldShooting = 1 };

  // Set by the first object to run Awake and cleared only when that same object is destroyed, so a
  // later copy removing itself leaves it intact.
  static inline host::Ref<DefaultValue> Instance;

  ContinueAdType continueAdType = ContinueAdType::rewardedVideo;
  int defaultLives = 3;
  int defaultCoin = 100;
  NormalBulletType normalBulletType = NormalBulletType::SinglePress;
  // Start copies this into GlobalValue::normalBulletLimited, so a change made after that does not
  // reach the copy.
  int normalBulletLimited = 6;
  // While this is set, GameManager::AddBullet returns without changing the stored dart count.
  bool defaultBulletMax = false;  // unlimited darts
  int defaultBullet = 0;
  int defaultPowerBullet = 0;
  int defaultGodItem = 0;
  int livePrice = 10;
  int bulletPrice = 20;
  int powerBulletPrice = 30;
  int godPrice = 50;
  int char2Price = 200;
  int char3Price = 300;
  bool gotoCheckpointAd = false;
  bool nextLevelAd = false;
  bool restartLevelAd = false;
  int rewardedLives = 3;

  // Keyboard bindings, as SDL key names ("Left", "Space", "Left Ctrl", ...).
  std::string keyMoveLeft = "A";
  std::string keyMoveRight = "D";
  std::string keyMoveDown = "S";
  std::string keyJump = "Space";
  std::string keyMelee = "J";
  std::string keyNormalBullet = "K";
  std::string keyPowerBullet = "L";
  std::string keyGod = "G";
  std::string keyPause = "Escape";
  std::string keyDogge = "Left Shift";

  // The strings are the names a visitor sees, independent of the member names; a new setting has
  // to be added here as well or visitors will miss it.
  template <class V>
  void fields(V& v) {
    v("continueAdType", continueAdType);
    v("defaultLives", defaultLives);
    v("defaultCoin", defaultCoin);
    v("normalBulletType", normalBulletType);
    v("normalBulletLimited", normalBulletLimited);
    v("defaultBulletMax", defaultBulletMax);
    v("defaultBullet", defaultBullet);
    v("defaultPowerBullet", defaultPowerBullet);
    v("defaultGodItem", defaultGodItem);
    v("livePrice", livePrice);
    v("bulletPrice", bulletPrice);
    v("powerBulletPrice", powerBulletPrice);
    v("godPrice", godPrice);
    v("char2Price", char2Price);
    v("char3Price", char3Price);
    v("gotoCheckpointAd", gotoCheckpointAd);
    v("nextLevelAd", nextLevelAd);
    v("restartLevelAd", restartLevelAd);
    v("rewardedLives", rewardedLives);
    v("keyMoveLeft", keyMoveLeft);
    v("keyMoveRight", keyMoveRight);
    v("keyMoveDown", keyMoveDown);
    v("keyJump", keyJump);
    v("keyMelee", keyMelee);
    v("keyNormalBullet", keyNormalBullet);
    v("keyPowerBullet", keyPowerBullet);
    v("keyGod", keyGod);
    v("keyPause", keyPause);
    v("keyDogge", keyDogge);
  }

  void Awake() override;
  // Does nothing unless this object is Instance, so a duplicate awaiting destruction cannot
  // overwrite the published capacity.
  void Start() override;
  void OnDestroy() override;
};

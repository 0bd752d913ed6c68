#pragma once
// The tuning object: one per program run, it survives scene loads once it has started. First-run
// stock, prices, the unlimited-darts switch, the base dart capacity and the keyboard bindings.
// Callers test DefaultValue::Instance for presence before use.
#include <string>

#include "common/KeyAssignment.h"
#include "host/core/Fields.h"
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

  // Keyboard bindings: the shipped keys unless the data says otherwise.
  KeyAssignment keys;

  template <class V>
  void fields(V& v) {
    v("continueAdType", continueAdType);
    v("defaultLives", defaultLives, host::FieldRange{0, 1000000});
    v("defaultCoin", defaultCoin, host::FieldRange{0, 1000000000});
    v("normalBulletType", normalBulletType);
    v("normalBulletLimited", normalBulletLimited, host::FieldRange{0, 1000000});
    v("defaultBulletMax", defaultBulletMax);
    v("defaultBullet", defaultBullet, host::FieldRange{0, 1000000});
    v("defaultPowerBullet", defaultPowerBullet, host::FieldRange{0, 1000000});
    v("defaultGodItem", defaultGodItem, host::FieldRange{0, 1000000});
    v("livePrice", livePrice, host::FieldRange{0, 1000000000});
    v("bulletPrice", bulletPrice, host::FieldRange{0, 1000000000});
    v("powerBulletPrice", powerBulletPrice, host::FieldRange{0, 1000000000});
    v("godPrice", godPrice, host::FieldRange{0, 1000000000});
    v("char2Price", char2Price, host::FieldRange{0, 1000000000});
    v("char3Price", char3Price, host::FieldRange{0, 1000000000});
    v("gotoCheckpointAd", gotoCheckpointAd);
    v("nextLevelAd", nextLevelAd);
    v("restartLevelAd", restartLevelAd);
    v("rewardedLives", rewardedLives, host::FieldRange{0, 1000000});
    keys.fields(v);
  }

  void Awake() override;
  // Does nothing unless this object is Instance, so a duplicate awaiting destruction cannot
  // overwrite the published capacity.
  void Start() override;
  void OnDestroy() override;
};


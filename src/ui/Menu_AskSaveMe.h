#pragma once
// The continue offer, shown 1 second after a death the game manager may let the player survive.
// With a stored life (or a map of unlimited lives) it continues by itself. Otherwise it asks with
// a countdown of fixed steps per frame (the time scale is 0 meanwhile): pay continueCoinCost coins,
// or watch a rewarded advertisement for rewardedLive lives; at 0 the game is over.
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"
#include "host/ui/Button.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiText.h"


class Menu_AskSaveMe : public host::Component {
 public:
  host::Ref<host::UiText> timerTxt;
  host::Ref<host::UiText> rewardedLiveTxt;
  host::Ref<host::UiImage> timerImage;
  int rewardedLive = 3;
  float timer = 3;
  float timerCountDown = 0;
  host::Ref<host::Button> btnSaveByCoin;
  host::Ref<host::Button> btnWatchVideoAd;
  float timeStep = 0.02f;  // countdown per frame

  template <class V>
  void fields(V& v) {
    v("timerTxt", timerTxt);
    v("rewardedLiveTxt", rewardedLiveTxt);
    v("timerImage", timerImage);
    v("rewardedLive", rewardedLive, host::FieldRange{0, 1000});
    v("timer", timer, host::FieldRange{0, 600});
    v("btnSaveByCoin", btnSaveByCoin);
    v("btnWatchVideoAd", btnWatchVideoAd);
    v("timeStep", timeStep, host::FieldRange{0.001, 600});
  }

  void OnEnable() override;
  void Update() override;

  // The two buttons. The first that takes the offer wins; later presses do nothing.
  void SaveByCoin();
  void WatchVideoAd();

  static void operations(host::OpTable<Menu_AskSaveMe>& t);

 private:
  void offerButtons(bool coins, bool video);
  void showCountdown();
  void TimeUp();

  bool asking_ = false;  // the offer is open and nobody took it yet
  char digits_[12] = {};
};

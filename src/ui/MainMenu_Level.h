#pragma once
// One level button of the world choice. It shows whether its level is locked, the frontier
// (highest unlocked) or passed, the scrolls found there as stars and as "n/3", and the level's
// best time; a press stores the level as the one to play and loads the level scene. A level that
// has no map yet stays locked, marked "SOON", whatever has been unlocked.
#include <string>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/ui/UiText.h"

class MainMenu_Level : public host::Component {
 public:
  bool loadSceneManual = false;
  std::string loadSceneManualName = "story1";
  int levelNumber = 1;
  host::Ref<host::GameObject> imgLock, imgOpen, imgPass;
  host::Ref<host::UiText> TextLevel;
  bool disableStarGroup = false;
  host::Ref<host::GameObject> StarGroup, Star1, Star2, Star3;
  host::Ref<host::GameObject> imgSoon;       // shown over a level without a map
  host::Ref<host::UiText> scrollsText;       // "2/3"
  host::Ref<host::UiText> bestTimeText;      // "1:07.3"

  template <class V>
  void fields(V& v) {
    v("loadSceneManual", loadSceneManual);
    v("loadSceneManualName", loadSceneManualName);
    v("levelNumber", levelNumber, host::FieldRange{0, 1000});
    v("imgLock", imgLock);
    v("imgOpen", imgOpen);
    v("imgPass", imgPass);
    v("TextLevel", TextLevel);
    v("disableStarGroup", disableStarGroup);
    v("StarGroup", StarGroup);
    v("Star1", Star1);
    v("Star2", Star2);
    v("Star3", Star3);
    v("imgSoon", imgSoon);
    v("scrollsText", scrollsText);
    v("bestTimeText", bestTimeText);
  }

  void Start() override;
  void LoadScene();
  // Unlocked and playable: the button can be pressed.
  bool usable() const { return usable_; }

  static void operations(host::OpTable<MainMenu_Level>& t);

 private:
  bool usable_ = false;
  bool loading_ = false;
};

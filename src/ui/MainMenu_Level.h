#pragma once
// A level button of the main menu: stores the chosen level and loads the level scene.
// Stand-in until the world map's level pages exist (they bring the lock, pass and star markers):
// the main menu has one such button, and a levelNumber of 0 or less stands for the highest level
// unlocked so far that has a map.
#include <string>

#include "host/core/Component.h"
#include "host/core/TypeInfo.h"
#include "host/ui/UiText.h"


class MainMenu_Level : public host::Component {
 public:
  bool loadSceneManual = false;
  std::string loadSceneManualName = "story1";
  int levelNumber = 0;
  host::Ref<host::UiText> TextLevel;

  template <class V>
  void fields(V& v) {
    v("loadSceneManual", loadSceneManual);
    v("loadSceneManualName", loadSceneManualName);
    v("levelNumber", levelNumber, host::FieldRange{0, 1000});
    v("TextLevel", TextLevel);
  }

  void Start() override;
  void LoadScene();

  static void operations(host::OpTable<MainMenu_Level>& t);

 private:
  bool loading_ = false;
};

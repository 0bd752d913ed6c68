#pragma once
// What the command line asked the game to start with, for the game code that builds levels.
#include <string>

namespace host {

struct Launch {
  int level = -1;       // --level N
  std::string mapFile;  // --map FILE: a Tiled map played as a test level
  bool reloadMap = false;  // --reload: rebuild the --map level when its file changes
  bool headless = false;
  bool mute = false;
  bool touchControls = false;  // --touch: the on-screen controls stay shown
  std::string dataDir;  // where saved progress lives (resolved by the program)

  static Launch& get() {
    static Launch l;
    return l;
  }
};

}  // namespace host

#pragma once
// The program's command line. The flags are kept stable: scripts and checks use them.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  int fps = 60;         // headless: frames advance by 1/fps seconds of unscaled time
  long frames = -1;     // stop after this many frames (-1: run until quit)
  std::string inputScript;
  std::string recordFile;
  std::string traceFile;
  std::string screenshotFile;
  long screenshotFrame = -1;
  std::string dataDir;
  uint64_t seed = 1;
  bool seedGiven = false;
  bool mute = false;
  bool touch = false;   // --touch: keep the on-screen touch controls shown
  int level = -1;       // --level N: straight into level N
  std::string mapFile;  // --map FILE: any Tiled map as a test play
  std::string renderMap, renderMapOut;  // --render-map MAP OUT.png: a picture of the map, then quit
  float renderScale = 1;                // --scale S: of that picture
  bool renderScaleGiven = false;
  bool reload = false;  // --reload: rebuild the --map level when its file changes (or on F5)
  std::string scene;    // --scene NAME: start in another scene of the list
  std::vector<std::string> watch;  // --watch NAME (repeatable): trace columns of a level object
  bool solve = false;                // --solve: find a way through the level, write it to --record
  std::string solveGoal = "finish";  // --solve-goal finish|scrolls
  double solveBudget = 600;          // --solve-budget S: seconds of searching
  double solveMemory = 2048;         // --solve-memory MB: the parked states' memory
  int solveStep = 10;                // --solve-step N: frames each searched action lasts
  long snapshotAt = -1;              // --snapshot-at N: copy the running game at frame N (a check)
  bool help = false;
  bool version = false;          // --version: print the version, then quit
  std::string exportTiledTypes;  // --export-tiled-types DIR: write the editor's prefab types there, then quit
};

// Parses argv; on a bad argument returns false with `error` set.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* usageText();

}  // namespace app

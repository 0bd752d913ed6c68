#pragma once
// The level solver (--solve): finds a way through a level on its own and writes it as an input
// script that --input replays exactly.
//
// It searches over short held-input actions (run, jump, air jump, dash, strike, drop, wait) with a
// beam guided by progress toward the goal. Each state of the search is a copy of the running game
// process (fork, copy-on-write), parked until the search expands it or drops it; see
// docs/decisions.md for why the process is copied rather than the level's state saved.
#include <functional>
#include <string>

#include "app/InputScript.h"

namespace app {

struct SolveSettings {
  enum class Goal { Finish, Scrolls };
  Goal goal = Goal::Finish;
  double budgetSeconds = 600;  // wall time of the search
  double memoryMegabytes = 2048;  // the parked copies' own memory, estimated, at most
  std::string scriptFile;         // where the script goes (--record)
  double fps = 60;
  int actionFrames = 10;  // frames one action holds its keys (shorter: finer timing, slower search)
};

// Runs the search from the running level (the level scene loaded, not yet started), feeding the
// actions through `script` so that the script written is exactly what was played. Returns the
// program's exit status: 0 when the goal was reached, 1 when the budget ran out, 2 on an error.
// `step` plays one frame as the program's loop does.
int solveLevel(const SolveSettings& settings, InputScriptPlayer& script, std::function<void()> step);

// For the snapshot check (--snapshot-at N): copies the process; the copy returns true and goes on
// writing its trace to `traceFile` + ".copy", the original waits for the copy to end and returns
// false. Both play the rest of the run from the same state.
bool snapshotForCheck(const std::string& traceFile);

}  // namespace app

#pragma once
// The game's clocks. Scaled time drives gameplay; unscaled and real time keep running while the
// game is paused with a time scale of 0. The frame loop (Engine) is the only writer.

namespace host {

struct TimeState {
  float delta = 0, unscaledDelta = 0, timeScale = 1, gameSpeed = 1, fixedDelta = 0.02f, maxDelta = 1.0f / 3.0f;
  double time = 0, fixedTime = 0, unscaledTime = 0, realTime = 0;
  long frame = 0;
  int targetFrameRate = 60;
  bool inFixed = false;
  bool held = false;  // a full-screen advertisement holds the game: the scale reads 0 meanwhile
};

class Time {
 public:
  // Seconds of the current frame (scaled); inside the physics step this is the fixed step.
  static float deltaTime() { return s().inFixed ? s().fixedDelta : s().delta; }
  static float unscaledDeltaTime() { return s().unscaledDelta; }
  static float timeScale() { return s().held ? 0.0f : s().timeScale; }
  // While held, a new scale is kept and takes effect when the hold ends.
  static void setTimeScale(float scale) { s().timeScale = scale < 0 ? 0 : scale; }
  // Holds the whole game at a time scale of 0 (an advertisement covers it) and lets it go again
  // at the scale it had, or the one set meanwhile.
  static void hold(bool held) { s().held = held; }
  static bool isHeld() { return s().held; }
  // A factor on scaled time that the game's own pauses and slow motion do not touch (a player's
  // slower game speed): scaled time runs at timeScale x gameSpeed; timeScale() does not show it.
  static float gameSpeed() { return s().gameSpeed; }
  static void setGameSpeed(float speed) { s().gameSpeed = speed < 0.1f ? 0.1f : speed > 1 ? 1 : speed; }
  // Scaled seconds since the game started (the game clock).
  static double time() { return s().inFixed ? s().fixedTime : s().time; }
  static double unscaledTime() { return s().unscaledTime; }
  // Real seconds since start; headless runs count their fixed frame steps here, so runs repeat.
  static double realtimeSinceStartup() { return s().realTime; }
  static float fixedDeltaTime() { return s().fixedDelta; }
  static void setFixedDeltaTime(float dt) { s().fixedDelta = dt > 0.0001f ? dt : 0.0001f; }
  static float maximumDeltaTime() { return s().maxDelta; }
  static long frameCount() { return s().frame; }
  static int targetFrameRate() { return s().targetFrameRate; }
  static void setTargetFrameRate(int fps) { s().targetFrameRate = fps; }
  static bool inFixedTimeStep() { return s().inFixed; }

  static void reset() { s() = TimeState{}; }
  // The engine's write access.
  static TimeState& state() { return s(); }

 private:
  static TimeState& s() {
    static TimeState state;
    return state;
  }
};

}  // namespace host

// The program's input: what an input script's line may say, what is refused (file, line and
// reason, exit status 2), the recorder writing keys and pointers back in the same format, pointer
// events pressing the on-screen controls in the real program, and a gamepad playing it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/InputScript.h"
#include "app/Options.h"
#include "app/Program.h"
#include "host/core/Log.h"
#include "support/Scratch.h"

using namespace app;

namespace {

int runProgram(std::vector<std::string> args, const test::TempDir& dir) {
  args.insert(args.end(), {"--headless", "--data-dir", dir.path.string()});
  Options o;
  std::string error;
  EXPECT_TRUE(parseOptions(args, o, error)) << error;
  return app::runProgram(o);
}

// The trace column `name` of every row.
std::vector<double> column(const std::filesystem::path& trace, const std::string& name) {
  std::ifstream in(trace);
  std::string line, cell;
  std::getline(in, line);
  int index = -1, i = 0;
  for (std::stringstream ss(line); std::getline(ss, cell, ','); ++i)
    if (cell == name) index = i;
  std::vector<double> out;
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    for (i = 0; std::getline(ss, cell, ','); ++i)
      if (i == index) out.push_back(cell.empty() ? NAN : std::stod(cell));
  }
  return out;
}

// The same for a text column.
std::vector<std::string> textColumn(const std::filesystem::path& trace, const std::string& name) {
  std::ifstream in(trace);
  std::string line, cell;
  std::getline(in, line);
  int index = -1, i = 0;
  for (std::stringstream ss(line); std::getline(ss, cell, ','); ++i)
    if (cell == name) index = i;
  std::vector<std::string> out;
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string value;
    for (i = 0; std::getline(ss, cell, ','); ++i)
      if (i == index) value = cell;
    out.push_back(value);
  }
  return out;
}

}  // namespace

TEST(InputScripts, KeysPadButtonsAndPointers) {
  std::vector<std::string> errors;
  auto events = parseInputScript(
      "# hold right, then jump\n"
      "0 down Right   # from the start\n"
      "0.5 down Left Ctrl\n"
      "0.5 down pad a\n"
      "1.25 down Pointer 290 600\n"
      "1.5 down Pointer3 1100.5 12\n"
      "2 up Pointer 300 610\n",
      "walk.txt", errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].key, "Right");
  EXPECT_FALSE(events[0].isPointer());
  EXPECT_EQ(events[1].key, "Left Ctrl");
  EXPECT_EQ(events[2].key, "pad a") << "names compare without case";
  EXPECT_EQ(events[3].pointer, 0);
  EXPECT_EQ(events[3].at, (host::Vec2{290, 600}));
  EXPECT_EQ(events[4].pointer, 3);
  EXPECT_FALSE(events[5].down);
  EXPECT_DOUBLE_EQ(events[5].time, 2);
}

TEST(InputScripts, EveryBadLineIsNamedWithItsReason) {
  const std::pair<const char*, const char*> bad[] = {
      {"x down Left", "'x' is not a time in seconds"},
      {"nan down Left", "the time 'nan' is not a finite number of seconds"},
      {"inf down Left", "the time 'inf' is not a finite number of seconds"},
      {"-1 down Left", "the time -1 is negative"},
      {"0.5 down Left", "the time 0.5 comes before the line above (1); times must not decrease"},
      {"1 sideways Left", "expected 'down' or 'up', not 'sideways'"},
      {"1 down", "missing key name"},
      {"1 down Lefty", "'Lefty' is not a key name"},
      {"1 down Pointer 10", "a pointer event needs two numbers: 'Pointer <x> <y>'"},
      {"1 down Pointer 10 20 30", "a pointer event needs two numbers: 'Pointer <x> <y>'"},
      {"1 down Pointer 10 nan", "a pointer event needs two numbers: 'Pointer <x> <y>'"},
      {"1 down Pointer 10 800", "the pointer position 10 800 is off the screen (x from 0 to 1280, y from 0 to 720)"},
      {"1 down Pointer 1281 20", "the pointer position 1281 20 is off the screen (x from 0 to 1280, y from 0 to 720)"},
      {"1 down Pointer 1e39 20", "the pointer position 1e39 20 is off the screen (x from 0 to 1280, y from 0 to 720)"},
      {"1 down Pointer 1e300 20", "the pointer position 1e300 20 is off the screen (x from 0 to 1280, y from 0 to 720)"},
      {"1 down Pointer 20 1e39", "the pointer position 20 1e39 is off the screen (x from 0 to 1280, y from 0 to 720)"},
      {"1 down Pointer -1 20", "the pointer position -1 20 is off the screen (x from 0 to 1280, y from 0 to 720)"},
      {"1 down Pointer 1e999 20", "a pointer event needs two numbers: 'Pointer <x> <y>'"},
      {"1 down Pointer11 10 20", "'Pointer11' is no pointer: fingers are Pointer1 to Pointer10"},
  };
  for (const auto& [line, why] : bad) {
    SCOPED_TRACE(line);
    std::vector<std::string> errors;
    auto events = parseInputScript(std::string("1 down Up\n# note\n") + line + "\n", "bad.txt", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::string("bad.txt:3: ") + why);
    EXPECT_EQ(events.size(), 1u);
  }
  // nan compares false with everything: before the check it held back every later event.
  std::vector<std::string> errors;
  parseInputScript("nan down Left\n1 down Right\n", "nan.txt", errors);
  EXPECT_EQ(errors.size(), 1u);
}

TEST(InputScripts, TheProgramRefusesABadScriptWithStatusTwo) {
  test::TempDir dir;
  host::Log::startCapture();
  host::Log::clearCaptured();
  const auto script = dir.path / "bad.txt";
  std::ofstream(script) << "0 down Right\n1 down Jump\n";
  EXPECT_EQ(runProgram({"--frames", "5", "--input", script.string()}, dir), 2);
  EXPECT_EQ(host::Log::countContaining(script.string() + ":2: 'Jump' is not a key name"), 1);

  EXPECT_EQ(runProgram({"--frames", "5", "--input", dir.path.string()}, dir), 2) << "a folder is no script";
  EXPECT_EQ(host::Log::countContaining(dir.path.string() + ": cannot read the input script: it is a folder"), 1);
  EXPECT_EQ(runProgram({"--frames", "5", "--input", (dir.path / "none.txt").string()}, dir), 2);
  EXPECT_EQ(host::Log::countContaining("none.txt: cannot read the input script: file not found"), 1);
}

TEST(InputScripts, TheRecorderWritesKeysAndPointersInTheScriptFormat) {
  test::TempDir dir;
  const auto file = dir.path / "rec.txt";
  host::Input input;
  input.setScreen({2560, 1440});  // two pixels per reference unit
  {
    InputRecorder recorder;
    ASSERT_TRUE(recorder.open(file.string()));
    input.keyDown("Left Ctrl");
    input.pointerDown(0, {580, 1200});
    recorder.recordFrame(input, 0.5);
    input.beginFrame();
    input.keyUp("Left Ctrl");
    input.pointerDown(2, {2000, 100});
    input.pointerUp(0, {600, 1200});
    recorder.recordFrame(input, 0.75);
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  auto events = parseInputScript(text.str(), "rec.txt", errors);
  EXPECT_TRUE(errors.empty()) << text.str();
  ASSERT_EQ(events.size(), 5u) << text.str();
  EXPECT_EQ(events[0].key, "Left Ctrl");
  EXPECT_EQ(events[1].pointer, 0);
  EXPECT_EQ(events[1].at, (host::Vec2{290, 600}));
  EXPECT_FALSE(events[2].down);
  EXPECT_EQ(events[3].pointer, 0);
  EXPECT_EQ(events[3].at, (host::Vec2{300, 600})) << "where it lifted";
  EXPECT_EQ(events[4].pointer, 2);
  EXPECT_EQ(events[4].at, (host::Vec2{1000, 50}));
  EXPECT_DOUBLE_EQ(events[4].time, 0.75);

  // Played back, the pointers land where they were.
  InputScriptPlayer player;
  player.setEvents(events);
  host::Input replay;
  replay.setScreen({2560, 1440});
  player.apply(replay, 0.5);
  ASSERT_NE(replay.pointer(0), nullptr);
  EXPECT_EQ(replay.pointer(0)->pixel, (host::Vec2{580, 1200}));
  EXPECT_FALSE(player.done());
}

// The movement map played with the mouse on the on-screen buttons: the run button held down, the
// jump button tapped with a second finger.
TEST(InputScripts, PointerEventsPressTheOnScreenControlsInTheRealProgram) {
  test::TempDir dir;
  const auto script = dir.path / "touch.txt";
  const auto trace = dir.path / "trace.csv";
  {
    std::ofstream s(script);
    s << "0.2 down Pointer 640 360\n0.3 up Pointer 640 360\n";  // a click shows the controls
    s << "2.6 down Pointer 290 600\n";                            // the run-right button
    for (double t = 3.0; t < 14; t += 0.6) s << t << " down Pointer1 1155 595\n" << t + 0.2 << " up Pointer1 1155 595\n";
    s << "14 up Pointer 290 600\n";
  }
  ASSERT_EQ(runProgram({"--level", "1", "--frames", "900", "--input", script.string(), "--trace", trace.string()},
                       dir),
            0);
  const auto x = column(trace, "x");
  const auto y = column(trace, "y");
  ASSERT_EQ(x.size(), 900u);
  EXPECT_NEAR(x[150], x[0], 0.05) << "nothing moves the hero before the run button";
  EXPECT_GT(x[839] - x[150], 20) << "held, the run button carries the hero across the map";
  double highest = -1e9;
  for (size_t i = 180; i < 840; ++i) highest = std::max(highest, y[i] - y[150]);
  EXPECT_GT(highest, 1) << "the jump button jumps";
  EXPECT_NEAR(x[899], x[880], 0.3) << "let go, the run stops";
}

// A gamepad (SDL's virtual one) plays the level in a real window: the d-pad runs, the south button
// jumps. The buttons change while the program runs, as a player's would.
TEST(Gamepad, TheDPadRunsAndTheSouthButtonJumpsInTheRealProgram) {
  // The off-screen window never has the focus, and SDL drops pad events of unfocused programs.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  if (!SDL_IsGameController(index)) GTEST_SKIP() << "SDL gives virtual pads no controller mapping here";

  test::TempDir dir;
  const auto trace = dir.path / "trace.csv";
  std::atomic<bool> done{false};
  // Wall-clock times: a window run paces itself at 60 frames per second.
  std::thread player([&] {
    auto at = [&](double seconds) {
      std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds));
      return !done;
    };
    if (!at(3.0)) return;
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    if (!at(1.0)) return;
    // Three taps a second apart: on a slow machine the level may still be starting at the first.
    for (int tap = 0; tap < 3; ++tap) {
      SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
      if (!at(0.4)) return;
      SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
      if (!at(0.6)) return;
    }
  });
  Options o;
  std::string error;
  ASSERT_TRUE(parseOptions({"--level", "1", "--frames", "420", "--mute", "--trace", trace.string(), "--data-dir",
                            dir.path.string()},
                           o, error));
  const int status = app::runProgram(o);
  done = true;
  player.join();
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  ASSERT_EQ(status, 0);

  // The frames run at the machine's pace, so look at the whole run rather than at given frames.
  const auto x = column(trace, "x");
  const auto y = column(trace, "y");
  ASSERT_EQ(x.size(), 420u);
  EXPECT_GT(*std::max_element(x.begin(), x.end()) - x[0], 3) << "the d-pad runs the hero right";
  EXPECT_GT(*std::max_element(y.begin(), y.end()) - y[0], 1) << "the south button jumps";
}

// Left Ctrl + R restarts the level once, through the level menu's loading screen: one owner of
// the shortcut (a second one reloaded the scene at once, past the loading screen and the menu's
// restart).
TEST(Shortcuts, LeftCtrlAndRRestartTheLevelOnce) {
  test::TempDir dir;
  const auto script = dir.path / "restart.txt";
  const auto trace = dir.path / "trace.csv";
  std::ofstream(script) << "0 down Right\n3 down Left Ctrl\n3.1 down R\n3.2 up R\n3.3 up Left Ctrl\n";
  ASSERT_EQ(runProgram({"--level", "1", "--frames", "600", "--input", script.string(), "--trace", trace.string()},
                       dir),
            0);
  const auto state = column(trace, "state");
  const auto x = column(trace, "x");
  const auto panel = textColumn(trace, "panel");
  int starts = 0, restarts = 0;
  bool loadingShown = false;
  for (size_t i = 1; i < state.size(); ++i) {
    starts += state[i] == 1 && state[i - 1] == 0;
    restarts += state[i] == 0 && state[i - 1] == 1;
    if (state[i] == 0 && state[i - 1] == 1) {
      EXPECT_EQ(panel[i - 1], "Loading") << "frame " << i;
    }
    loadingShown = loadingShown || panel[i] == "Loading";
  }
  EXPECT_TRUE(loadingShown);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(state.back(), 1);
  EXPECT_GT(x.back(), x[300]) << "the restarted level plays on";
}

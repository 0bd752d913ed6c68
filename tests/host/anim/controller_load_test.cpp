// Loading animator controllers: clip files, and every kind of bad data giving a clear error while
// the rest still loads.
#include "host/anim/AnimatorController.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/anim/Animator.h"
#include "host/core/Log.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder on disk and a captured log. Loading bad data logs errors on
// purpose, so echoing is off while a test runs and switched back on afterwards.
class ControllerLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::startCapture();
    Log::clearCaptured();
    // The process id and the test name together keep tests that run at the same time in separate
    // processes out of each other's folders.
    dir_ = fs::temp_directory_path() /
           ("rl_anim_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The "clips" subfolder must exist before write() is used, because opening an output stream
    // does not create folders.
    fs::create_directories(dir_ / "clips");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    Log::stopCapture();
    Log::setEcho(true);
  }
  // Replaces any file of that name and returns its full path, ready for loadFile. The temporary
  // stream closes at the end of its statement, so the text is complete on disk before the caller
  // loads it.
  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }
  fs::path dir_;
};

TEST_F(ControllerLoad, ClipsFromTheirOwnFilesRelativeToTheController) {
  // This clip has no "name" field, so it must be found as "run" after its file name. The comment
  // inside the JSON is deliberate too: clip files may contain them.
  write("clips/run.json", R"({"fps": 4, "frames": ["r0.svg", "r1.svg"], // the name comes from the file
                              "events": [{"frame": 1, "op": "Step"}]})");
  std::string path = write("player.json", R"({
    "parameters": [{"name": "speed", "type": "float", "default": 0.5}],
    "clips": ["clips/run.json", {"name": "idle", "frames": ["i0.svg"]}],
    "states": [{"name": "idle", "clip": "idle"}, {"name": "run", "clip": "run", "speed": 2}],
    "defaultState": "run"})");
  auto c = AnimatorController::loadFile(path);
  ASSERT_TRUE(c->ok()) << c->loadErrors().front();
  // The JSON gives no controller name, so it comes from "player.json".
  EXPECT_EQ(c->name(), "player");
  const AnimationClip& run = c->clips()[static_cast<size_t>(c->clipIndex("run"))];
  // Two frames at 4 fps last 2 / 4 = 0.5 s, and the event on frame 1 falls at 1 / 4 = 0.25 s.
  EXPECT_FLOAT_EQ(run.length, 0.5f);
  ASSERT_EQ(run.events.size(), 1u);
  EXPECT_FLOAT_EQ(run.events[0].time, 0.25f);
  // "run" is the second state in the list, so this can't pass through a fallback to the first one.
  EXPECT_EQ(c->states()[static_cast<size_t>(c->defaultState())].name, "run");
  EXPECT_FLOAT_EQ(c->parameters()[0].defaultFloat, 0.5f);
  // Pictures are gathered over both clips: r0, r1 and i0.
  EXPECT_EQ(c->pictures().size(), 3u);
}

TEST_F(ControllerLoad, FrameDurationsOverrideTheFrameRate) {
  auto c = AnimatorController::fromJsonText(R"({"clips": [{"name": "c", "fps": 10,
      "frames": ["a.svg", {"picture": "b.svg", "duration": 0.5}, "c.svg"]}],
    "states": [{"name": "s", "clip": "c"}], "defaultState": "s"})", "t.json", "");
  ASSERT_TRUE(c->ok());
  const AnimationClip& clip = c->clips()[0];
  // Frames without a duration last 1 / 10 s. The starts are therefore 0, 0.1 and 0.1 + 0.5 = 0.6,
  // and the last frame ends at 0.7.
  EXPECT_FLOAT_EQ(clip.frameStart[2], 0.6f);
  EXPECT_FLOAT_EQ(clip.length, 0.7f);
}

// Each broken piece is reported with the file, the place and the field, and the good parts of the
// same file still load: the base controller always keeps its "idle" and "run" states and the
// idle -> run transition.
TEST_F(ControllerLoad, BadDataIsReportedAndTheRestLoads) {
  // Each extra text is one JSON element placed second in its list, or "" for none. That is why the
  // expected messages speak of parameter 1, clip 1 and transition 1: index 0 is the good base
  // element.
  struct Case {
    const char* name;
    const char* extraParameters;
    const char* extraClips;
    const char* extraStates;
    const char* extraTransitions;
    const char* expected;  // fragment of the error line
  };
  const Case cases[] = {
      {"bad parameter type", R"({"name": "p", "type": "double"})", "", "", "",
       "parameter 1 'p': field 'type' must be 'float', 'int', 'bool' or 'trigger'"},
      {"default of the wrong type", R"({"name": "p", "type": "bool", "default": 3})", "", "", "",
       "parameter 1 'p': field 'default' must be true or false"},
      {"duplicate parameter", R"({"name": "speed", "type": "int"})", "", "", "", "parameter 1 'speed': is declared twice"},
      {"unknown clip", "", "", R"({"name": "jump", "clip": "jumpp"})", "", "state 'jump': field 'clip': no clip is named 'jumpp'"},
      {"missing clip file", "", R"("clips/none.json")", "", "", "clip 1: cannot read clip file"},
      {"clip without frames", "", R"({"name": "empty", "frames": []})", "", "",
       "clip 1 'empty': field 'frames' must be a non-empty list"},
      {"bad frame duration", "", R"({"name": "d", "frames": [{"picture": "x.svg", "duration": -1}]})", "", "",
       "clip 1 'd': frame 0: field 'duration' must be above 0"},
      {"event outside the clip", "", R"({"name": "e", "frames": ["x.svg"], "events": [{"frame": 4, "op": "Hit"}]})", "",
       "", "clip 1 'e': event 0 'Hit': frame 4 is outside the clip's 1 frames"},
      {"event without op", "", R"({"name": "e", "frames": ["x.svg"], "events": [{"frame": 0}]})", "", "",
       "clip 1 'e': event 0: field 'op' (the operation to call) is missing"},
      {"bad part transform", "", R"({"name": "p", "frames": [{"parts": {"arm": {"position": [1]}}}]})", "", "",
       "clip 1 'p': frame 0: part 'arm': field 'position' must be [x, y]"},
      {"negative state speed", "", "", R"({"name": "slow", "speed": -2})", "", "state 'slow': field 'speed' must not be negative"},
      {"speed parameter not a float", "", "", R"({"name": "s", "speedParameter": "grounded"})", "",
       "state 's': field 'speedParameter': 'grounded' is not a float parameter"},
      {"state named any", "", "", R"({"name": "any"})", "", "state 'any': the name 'any' is kept"},
      {"duplicate state", "", "", R"({"name": "idle"})", "", "state 'idle': is declared twice"},
      {"transition to an unknown state", "", "", "", R"({"from": "idle", "to": "fly", "exitTime": 1})",
       "transition 1 (idle -> fly): field 'to': no state is named 'fly'"},
      {"transition from an unknown state", "", "", "", R"({"from": "fly", "to": "idle", "exitTime": 1})",
       "transition 1 (fly -> idle): field 'from': no state is named 'fly'"},
      {"condition on an unknown parameter", "", "", "", R"({"from": "run", "to": "idle", "conditions": [{"param": "sped", "op": "less", "value": 1}]})",
       "transition 1 (run -> idle): condition 0: field 'param': no parameter is named 'sped'"},
      {"operator that does not fit the type", "", "", "",
       R"({"from": "run", "to": "idle", "conditions": [{"param": "grounded", "op": "greater", "value": 1}]})",
       "condition 0: field 'op': 'greater' for bool parameter 'grounded'; use 'true' or 'false'"},
      {"comparison without a value", "", "", "", R"({"from": "run", "to": "idle", "conditions": [{"param": "speed", "op": "less"}]})",
       "condition 0: field 'value' is missing"},
      {"transition that always fires", "", "", "", R"({"from": "run", "to": "idle"})",
       "transition 1 (run -> idle): has neither conditions nor an exit time"},
      {"misspelt field", "", "", R"({"name": "fall", "clipp": "run"})", "", "state 'fall': unknown field 'clipp'"},
      {"misspelt frame field", "", R"({"name": "m", "frames": [{"pictur": "x.svg"}]})", "", "",
       "clip 1 'm': frame 0: unknown field 'pictur'"},
  };
  for (const Case& c : cases) {
    // Adds the comma only when there is an extra element, since a trailing comma would break the
    // whole file instead of the one piece under test.
    auto join = [](const char* first, const char* extra) {
      return std::string(first) + (*extra ? std::string(", ") + extra : "");
    };
    // "grounded" is put after the extra parameter so that the extra one keeps index 1. States and
    // transitions can still refer to it by name.
    std::string json = "{\"parameters\": [" + join(R"({"name": "speed", "type": "float"})", c.extraParameters) +
                       ", {\"name\": \"grounded\", \"type\": \"bool\"}]" + ", \"clips\": [" +
                       join(R"({"name": "run", "frames": ["r.svg"]})", c.extraClips) + "], \"states\": [" +
                       join(R"({"name": "idle"}, {"name": "run", "clip": "run"})", c.extraStates) +
                       "], \"defaultState\": \"idle\", \"transitions\": [" +
                       join(R"({"from": "idle", "to": "run", "conditions": [{"param": "speed", "op": "greater", "value": 0.1}]})",
                            c.extraTransitions) +
                       "]}";
    std::string path = write("bad.json", json);
    // Clears the lines of the previous case, so the log check below can't be met by an older
    // error.
    Log::clearCaptured();
    auto controller = AnimatorController::loadFile(path);
    // Must stop the test on failure, because front() is called on the error list further down.
    ASSERT_FALSE(controller->ok()) << c.name;
    bool found = false;
    // Looks through all the errors, so a case may report further ones besides the expected one.
    for (const auto& e : controller->loadErrors()) found = found || e.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": got " << controller->loadErrors().front();
    // rfind with position 0 can match only at the very start, so a result of 0 means the line
    // begins with the path.
    EXPECT_EQ(controller->loadErrors().front().rfind(path, 0), 0u) << c.name << ": the line starts with the file";
    EXPECT_GE(Log::countContaining(c.expected), 1) << c.name << ": the error reaches the log";
    // The good parts still work.
    Animator a(controller);
    // 1 is above the base transition's threshold of 0.1, so a single update must move from "idle"
    // to "run". In the duplicate parameter case this also shows that the first, float "speed" is
    // the one kept.
    a.setFloat("speed", 1);
    a.update(0.1f);
    EXPECT_EQ(a.currentStateName(), "run") << c.name;
  }
}

TEST_F(ControllerLoad, UnreadableOrBrokenFilesGiveAnEmptyControllerThatIsSafeToUse) {
  // The path is a std::string because it is built at run time; write() creates the files while the
  // table is being initialised.
  struct Case {
    std::string path;
    const char* expected;
  };
  const Case cases[] = {
      {(dir_ / "missing.json").string(), "controller: cannot read the file"},
      {write("broken.json", R"({"states": [)"), "controller: not valid JSON"},
      {write("list.json", "[1, 2]"), "controller: the file must hold a JSON object"},
      {write("nostates.json", "{}"), "controller: has no states"},
  };
  for (const Case& c : cases) {
    auto controller = AnimatorController::loadFile(c.path);
    ASSERT_FALSE(controller->loadErrors().empty()) << c.path;
    // Unlike the table test above, this pins the first error from its beginning: the path, a
    // colon, then the message.
    EXPECT_EQ(controller->loadErrors().front().rfind(c.path + ": " + c.expected, 0), 0u) << controller->loadErrors().front();
    Animator a(controller);
    // Neither parameter exists in these controllers, so the setters and the update must cope with
    // having nothing to act on. The state index stays -1, meaning no current state.
    a.setFloat("speed", 1);
    a.setTrigger("jump");
    a.update(0.1f);
    EXPECT_EQ(a.currentState(), -1);
    EXPECT_TRUE(a.pose().empty());
  }
}

TEST_F(ControllerLoad, UnknownDefaultStateFallsBackToTheFirst) {
  auto c = AnimatorController::fromJsonText(R"({"states": [{"name": "a"}, {"name": "b"}], "defaultState": "c"})",
                                            "t.json", "");
  // Exactly one error is expected: both states are good, and the wrong default is still reported
  // although loading recovers by using index 0, state "a".
  ASSERT_EQ(c->loadErrors().size(), 1u);
  EXPECT_NE(c->loadErrors()[0].find("no state is named 'c'; starting in 'a'"), std::string::npos);
  EXPECT_EQ(c->defaultState(), 0);
}

}  // namespace
}  // namespace host

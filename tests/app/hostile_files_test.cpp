// The real program against files that are not what they claim: folders, devices and pipes where
// files are expected, outputs that would overwrite an input or the progress store, a lock file
// that is not one. Each is refused at once with its reason; nothing already saved is touched.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/Options.h"
#include "app/Program.h"
#include "host/core/Log.h"
#include "support/Scratch.h"

namespace hostile {

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int run(std::vector<std::string> args, const std::filesystem::path& dataDir) {
  args.insert(args.end(), {"--headless", "--mute", "--data-dir", dataDir.string()});
  app::Options o;
  std::string error;
  EXPECT_TRUE(app::parseOptions(args, o, error)) << error;
  return app::runProgram(o);
}

// A small playable map whose picture layer names `image`.
void writePictureMap(const std::filesystem::path& file, const std::string& image) {
  std::ofstream(file) << R"({"type": "map", "orientation": "orthogonal", "width": 4, "height": 3,
    "tilewidth": 16, "tileheight": 16, "infinite": false, "tilesets": [], "layers": [
    {"id": 1, "name": "Sky", "type": "imagelayer", "image": ")" + image + R"(", "opacity": 1, "visible": true,
     "x": 0, "y": 0}]})";
}

struct HostileFiles : ::testing::Test {
  test::TempDir dir{"hostile"};
  test::CapturedLog log;
  std::filesystem::path data = dir.path / "data";

  std::filesystem::path fifo(const std::filesystem::path& at) {
    EXPECT_EQ(mkfifo(at.c_str(), 0600), 0) << at;
    return at;
  }
};

// A picture that names a folder or a file that cannot be read: the map plays (or is drawn) without
// it, with one error naming it, instead of ending the program.
TEST_F(HostileFiles, APictureThatIsNoFileIsLeftOut) {
  const auto pipe = fifo(dir.path / "pipe.png");
  for (const std::string& image : std::vector<std::string>{".", "/", "/proc/self/mem", "/dev/zero", pipe.string()}) {
    SCOPED_TRACE(image);
    host::Log::clearCaptured();
    const auto map = dir.path / "sky.tmj";
    writePictureMap(map, image);
    const auto shot = dir.path / "shot.png";
    EXPECT_EQ(run({"--map", map.string(), "--frames", "3", "--screenshot", shot.string(), "--at-frame", "3"}, data), 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(host::Log::countContaining("cannot be read ("), 1);
    const auto picture = dir.path / "map.png";
    EXPECT_EQ(run({"--render-map", map.string(), picture.string()}, data), 2);
    EXPECT_EQ(host::Log::countContaining("1 picture of the map could not be read"), 1);
    EXPECT_FALSE(std::filesystem::exists(picture));
  }
}

// Input scripts that never end or cannot be read are refused at once.
TEST_F(HostileFiles, AnInputScriptThatIsNoFileIsRefused) {
  const auto pipe = fifo(dir.path / "script");
  const std::pair<std::string, const char*> cases[] = {
      {pipe.string(), "it is a pipe, not a regular file"},
      {"/dev/zero", "it is a device, not a regular file"},
      {"/proc/self/mem", "it cannot be read (Input/output error)"},
  };
  for (const auto& [script, why] : cases) {
    SCOPED_TRACE(script);
    host::Log::clearCaptured();
    EXPECT_EQ(run({"--frames", "5", "--input", script}, data), 2);
    EXPECT_EQ(host::Log::countContaining(script + ": cannot read the input script: " + why), 1);
  }
}

// An output that is an input, another output or a file of the game's own is refused before
// anything is written, however it is named.
TEST_F(HostileFiles, NoOutputOverwritesAnInputOrTheStore) {
  ASSERT_EQ(run({"--frames", "2"}, data), 0);  // makes the store
  const auto store = data / "prefs.sqlite";
  const std::string saved = readAll(store);
  ASSERT_FALSE(saved.empty());
  const auto script = dir.path / "s.txt";
  std::ofstream(script) << "0 down Right\n";
  const auto map = dir.path / "m.tmj";
  writePictureMap(map, "gone.png");
  std::filesystem::create_hard_link(store, dir.path / "progress-link");
  std::filesystem::create_symlink(script, dir.path / "script-link");
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--input", script.string(), "--record", script.string()},
       "cannot write the input record " + script.string() + ": it is the same file as the input script"},
      {{"--input", script.string(), "--trace", (dir.path / "script-link").string()},
       "cannot write the trace file " + (dir.path / "script-link").string() + ": it is the same file as the input script"},
      {{"--trace", store.string()}, "cannot write the trace file " + store.string() + ": it is a file of the data folder"},
      {{"--record", (data / "prefs.sqlite-wal").string()}, "it is a file of the data folder"},
      {{"--trace", (dir.path / "progress-link").string()}, "it is the same file as prefs.sqlite of the data folder"},
      {{"--map", map.string(), "--screenshot", map.string()}, "cannot write the screenshot " + map.string() + ": it is the same file as the map"},
      {{"--trace", (dir.path / "t.csv").string(), "--record", (dir.path / "t.csv").string()}, "it is the same file as the trace file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    host::Log::clearCaptured();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--frames", "5"});
    EXPECT_EQ(run(args, data), 2);
    EXPECT_EQ(host::Log::countContaining(c.says), 1);
  }
  EXPECT_EQ(readAll(script), "0 down Right\n");
  EXPECT_NE(readAll(map).find("gone.png"), std::string::npos);
  EXPECT_EQ(readAll(store), saved);
  EXPECT_FALSE(std::filesystem::exists(dir.path / "t.csv"));
}

// A pipe as output is refused at once; pipes in the data folder are passed over with a warning
// and the game plays.
TEST_F(HostileFiles, PipesNeverHoldTheGameUp) {
  const auto pipe = fifo(dir.path / "out");
  for (const char* flag : {"--trace", "--record", "--screenshot"}) {
    SCOPED_TRACE(flag);
    host::Log::clearCaptured();
    EXPECT_EQ(run({flag, pipe.string(), "--frames", "5"}, data), 2);
    EXPECT_EQ(host::Log::countContaining(pipe.string() + ": it is a pipe, not a regular file"), 1);
  }
  host::Log::clearCaptured();
  EXPECT_EQ(run({"--render-map", std::string(RIDGELINE_SOURCE_ASSETS) + "/levels/test/movement.tmj", pipe.string()}, data), 2);
  EXPECT_EQ(host::Log::countContaining(pipe.string() + ": it is a pipe, not a regular file"), 1);

  std::filesystem::create_directories(data);
  fifo(data / "analytics.jsonl");
  fifo(data / "device_id");
  host::Log::clearCaptured();
  EXPECT_EQ(run({"--frames", "5"}, data), 0);
  EXPECT_EQ(host::Log::countContaining("analytics.jsonl: it is a pipe, not a regular file; events will not be kept"), 1);
  EXPECT_EQ(host::Log::countContaining("device_id cannot be read (it is a pipe, not a regular file)"), 1);
}

// A lock file that cannot be used never lets a second writer in: the progress is only read.
TEST_F(HostileFiles, ALockThatCannotBeTakenLeavesTheProgressReadOnly) {
  ASSERT_EQ(run({"--frames", "2"}, data), 0);
  const auto store = data / "prefs.sqlite";
  const std::string saved = readAll(store);
  std::filesystem::remove(data / "ridgeline.lock");
  std::filesystem::create_symlink(store, data / "ridgeline.lock");
  host::Log::clearCaptured();
  EXPECT_EQ(run({"--frames", "2"}, data), 0);
  EXPECT_EQ(host::Log::countContaining("ridgeline.lock: it is a symbolic link; the saved progress is opened for reading only"), 1);
  EXPECT_EQ(readAll(store), saved) << "the store is not cut down through the link";

  std::filesystem::remove(data / "ridgeline.lock");
  std::filesystem::create_directory(data / "ridgeline.lock");
  host::Log::clearCaptured();
  EXPECT_EQ(run({"--frames", "2"}, data), 0);
  EXPECT_EQ(host::Log::countContaining("the saved progress is opened for reading only"), 1);
  EXPECT_EQ(host::Log::countContaining("could only be opened for reading"), 1);
}

}  // namespace hostile

#include <gtest/gtest.h>

#include "app/Options.h"

using namespace app;

TEST(Options, FlagsAndTheirErrors) {
  Options o;
  std::string error;
  ASSERT_TRUE(parseOptions({"--headless", "--frames", "120", "--fps", "30", "--seed", "7", "--level", "3",
                            "--screenshot", "a.png", "--data-dir", "/tmp/x", "--mute"},
                           o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.level, 3);
  EXPECT_EQ(o.screenshotFrame, 1);  // --screenshot alone shoots the first frame
  EXPECT_TRUE(o.mute);

  const std::pair<std::vector<std::string>, const char*> bad[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames: 'ten' is not a whole number"},
      {{"--fps", "0"}, "--fps must be 1 to 1000"},
      {{"--level", "0"}, "--level must be 1 or more"},
      {{"--fly"}, "unknown argument '--fly'"},
      // A picture that could never be taken.
      {{"--screenshot", "a.png", "--at-frame", "0"}, "--at-frame must be 1 or more"},
      {{"--screenshot", "a.png", "--at-frame", "-2"}, "--at-frame must be 1 or more"},
      {{"--frames", "10", "--screenshot", "a.png", "--at-frame", "11"}, "--at-frame 11 is after the last frame (--frames 10)"},
      {{"--frames", "0", "--screenshot", "a.png"}, "--at-frame 1 is after the last frame (--frames 0)"},
      {{"--at-frame", "3"}, "--at-frame needs --screenshot FILE"},
      // Flags that contradict each other, whichever comes first, and empty names.
      {{"--level", "2", "--map", "m.tmj"}, "--level and --map cannot be used together"},
      {{"--map", "m.tmj", "--level", "2"}, "--level and --map cannot be used together"},
      {{"--scene", "Demo", "--level", "2"}, "--scene and --level cannot be used together"},
      {{"--map", "m.tmj", "--scene", "Demo"}, "--scene and --map cannot be used together"},
      {{"--render-map", "m.tmj", "o.png", "--input", "s.txt"}, "--render-map and --input cannot be used together"},
      {{"--trace", "t.csv", "--render-map", "m.tmj", "o.png"}, "--render-map and --trace cannot be used together"},
      {{"--render-map", "m.tmj", "o.png", "--level", "1"}, "--render-map and --level cannot be used together"},
      {{"--trace", ""}, "--trace needs a value, not an empty one"},
      {{"--input", ""}, "--input needs a value, not an empty one"},
      {{"--render-map", "m.tmj", ""}, "--render-map needs a value, not an empty one"},
      {{"--export-tiled-types"}, "--export-tiled-types needs a value"},
  };
  for (const auto& [args, message] : bad) {
    Options x;
    EXPECT_FALSE(parseOptions(args, x, error));
    EXPECT_EQ(error, message);
  }
}

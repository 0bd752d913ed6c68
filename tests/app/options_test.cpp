#include <gtest/gtest.h>

#include "app/InputScript.h"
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
  };
  for (const auto& [args, message] : bad) {
    Options x;
    EXPECT_FALSE(parseOptions(args, x, error));
    EXPECT_EQ(error, message);
  }
}

TEST(InputScripts, EventsInTimeOrderAndBadLinesNamed) {
  std::vector<std::string> errors;
  auto events = parseInputScript(
      "# hold right, then jump\n"
      "0.5 down Up\n"
      "0 down Right   # from the start\n"
      "0.6 up Up\n"
      "x down Left\n"
      "1 sideways Left\n"
      "2 down\n"
      "1.5 down Left Ctrl\n",
      "walk.txt", errors);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].key, "Right");
  EXPECT_DOUBLE_EQ(events[1].time, 0.5);
  EXPECT_FALSE(events[2].down);
  EXPECT_EQ(events[3].key, "Left Ctrl");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "walk.txt:5: 'x' is not a time in seconds");
  EXPECT_EQ(errors[1], "walk.txt:6: expected 'down' or 'up', not 'sideways'");
  EXPECT_EQ(errors[2], "walk.txt:7: missing key name");
}

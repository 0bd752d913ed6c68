// Tuning values are checked where they are read: numbers outside their field's range are clamped
// and values that are not finite keep the default, each with one warning naming the file, the
// object, the component and the field.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/core/Engine.h"
#include "host/core/Scene.h"
#include "host/data/PrefabLoader.h"
#include "support/TestWorld.h"

using namespace host;

namespace {
enum class Mode { Walk = 0, Run = 1, Fly = 2 };

// Has fields with a range (apex, count, mode) and without one (speed, offset, steps). The defaults
// of apex and count differ from both their limits, so a kept default can be told from a clamped
// value.
struct Tuning : Component {
  float apex = 0.4f;
  float speed = 3;
  int count = 1;
  Mode mode = Mode::Walk;
  Vec2 offset{1, 1};
  std::vector<float> steps{1, 2};
  template <class V>
  void fields(V& v) {
    v("apex", apex, FieldRange{0.01, 10});
    v("speed", speed);
    v("count", count, FieldRange{0, 9});
    // The range is given in the enum's numbers, 0 for Walk to 2 for Fly.
    v("mode", mode, FieldRange{0, 2});
    v("offset", offset);
    v("steps", steps);
  }
};

// The captured log lines that mention `fragment`.
std::vector<LogLine> linesWith(const std::string& fragment) {
  std::vector<LogLine> out;
  for (const auto& l : Log::captured())
    if (l.text.find(fragment) != std::string::npos) out.push_back(l);
  return out;
}

// One value for one field. What becomes of a bad number depends on the field: 1e39 is clamped to
// 10 in apex, which has a range, but leaves speed at its default of 3. NaN has no nearest limit,
// so even apex keeps its default.
struct Case {
  const char* field;
  Json value;
  double expected;  // the field's value afterwards (offset.x / steps[1] for those)
  bool warns;
};

TEST(FieldRanges, BadNumbersAreMadeSafeWithOneWarningNamingObjectComponentAndField) {
  // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so it becomes
  // infinite in a float field.
  const Case cases[] = {
      {"apex", 0.0, 0.01, true},            // 0 would give infinite gravity
      {"apex", -2.0, 0.01, true},
      {"apex", 1e39, 10, true},             // beyond float: an infinity, clamped
      {"apex", NAN, 0.4, true},             // not a number: the default stays
      {"apex", 0.5, 0.5, false},
      {"speed", 1e39, 3, true},             // no range, not finite: the default stays
      {"speed", -1e39, 3, true},
      {"speed", -4.0, -4, false},
      {"count", -3, 0, true},               // a negative count
      {"count", INT_MIN, 0, true},
      {"count", 12, 9, true},
      {"count", 9, 9, false},
      {"mode", 7, 2, true},                 // no such mode
      {"mode", 1, 1, false},
      {"offset", Json::array({1e39, 0}), 1, true},
      {"steps", Json::array({1, NAN}), 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
    // A new world for each case. Several cases use the same field, so the exact line counts below
    // need the captured log to start empty each time.
    test::TestWorld world;
    registerComponent<Tuning>();
    GameObject* o = world.engine().templates().createObject("Probe");
    auto* t = o->addComponent<Tuning>();
    LoadReport report;
    // A list holding one pair that starts with a string becomes a JSON object with one key, so the
    // other fields keep their defaults.
    PrefabLoader::applyFields(*t, Json{{c.field, c.value}}, o, "tuning.json", &report);

    const std::string field(c.field);
    // Turns each kind of field into a double, so that one comparison serves them all. For offset
    // and steps it reads the entry that was given the bad number.
    const double got = field == "apex" ? t->apex : field == "speed" ? t->speed : field == "count" ? t->count
                     : field == "mode" ? static_cast<double>(t->mode) : field == "offset" ? t->offset.x : t->steps[1];
    // The tolerance is needed because a float such as 0.4f is not exactly the double 0.4.
    EXPECT_NEAR(got, c.expected, 1e-6);
    EXPECT_TRUE(std::isfinite(t->apex) && std::isfinite(t->speed) && std::isfinite(t->offset.x));
    EXPECT_EQ(report.errors, 0) << world.logText();
    // A number that is out of range or not finite counts as a warning here, not as an error.
    EXPECT_EQ(report.warnings, c.warns ? 1 : 0) << world.logText();
    const auto lines = linesWith("field '" + field + "'");
    // Has to stop the test on failure, since lines[0] is read below.
    ASSERT_EQ(lines.size(), c.warns ? 1u : 0u) << world.logText();
    if (c.warns) {
      EXPECT_NE(lines[0].text.find("tuning.json: object 'Probe': component 'Tuning'"), std::string::npos) << lines[0].text;
      EXPECT_EQ(lines[0].level, LogLevel::Warning) << lines[0].text;
    }
  }
}

TEST(FieldRanges, AWholeNumberTooBigForAnIntegerIsAnErrorAndKeepsTheDefault) {
  test::TestWorld world;
  registerComponent<Tuning>();
  GameObject* o = world.engine().templates().createObject("Probe");
  auto* t = o->addComponent<Tuning>();
  LoadReport report;
  // 5000000000 is above 2147483647, the largest 32-bit integer, and 1.5 is not a whole number.
  // Neither is clamped: count stays at 1 and does not go to its limit of 9, unlike the value 12 in
  // the test above.
  PrefabLoader::applyFields(*t, Json{{"count", 5000000000LL}, {"mode", 1.5}}, o, "tuning.json", &report);
  EXPECT_EQ(t->count, 1);
  EXPECT_EQ(t->mode, Mode::Walk);
  EXPECT_EQ(report.errors, 2) << world.logText();
  EXPECT_EQ(world.logCount("field 'count': 5000000000 does not fit an integer"), 1) << world.logText();
}

}  // namespace

namespace {
TEST(FieldRanges, ATransformNeverTakesANonFiniteNumber) {
  test::TestWorld world;
  LoadReport report;
  GameObject* o = PrefabLoader::buildFromText(R"({"name": "Far", "position": [1e39, 2], "rotation": -1e39,
                                                  "scale": [1, 1e39]})",
                                              world.engine().templates(), "far.json", &report);
  // Bad numbers do not stop the build: the object is still made, with defaults in their place.
  ASSERT_NE(o, nullptr);
  // One bad number drops the whole vector. The good y of 2 is not taken either.
  EXPECT_EQ(o->transform().localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(o->transform().localEulerAngles().z, 0);
  EXPECT_EQ(o->transform().localScale(), (Vec3{1, 1, 1}));
  // One error for each of the three keys. In a component's field the same number gives only a
  // warning.
  EXPECT_EQ(report.errors, 3) << world.logText();
  EXPECT_EQ(world.logCount("far.json: object 'Far': 'position': not a finite number"), 1) << world.logText();
}
}  // namespace

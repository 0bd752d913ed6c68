/*
 * Checks the path of an analytics event from the logging call to its stored form. An event is
 * either formatted directly at a fixed time and compared as text or parsed JSON, or logged through
 * the global Analytics entry point into an installed sink, whose file or memory is then read back.
 * The installed sink and the captured log are shared process-wide, so the fixture resets both
 * around every test.
 */
#include <gtest/gtest.h>

#include "support/Scratch.h"
#include <unistd.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/analytics/JsonlAnalyticsSink.h"
#include "host/analytics/MemoryAnalyticsSink.h"
#include "host/core/Log.h"

using namespace host;
using namespace std::chrono;

namespace {

struct TempDir : test::TempDir {
  TempDir() : test::TempDir("analytics") {}
};

// Opens the file afresh on each call, so it sees what has reached the file by then. A file that
// can't be opened gives an empty list, which the size checks in the tests then catch.
std::vector<std::string> lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// 2026-12-23 09:05:33.120 UTC
const system_clock::time_point kTime = system_clock::time_point{seconds{1798016733}} + milliseconds{120};

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clearCaptured();
    Log::startCapture();
  }
  void TearDown() override {
    // The installed sink is global, so it is taken out here to keep it from receiving the next
    // test's events. This also happens before the fixture's own folder member is destroyed.
    Analytics::install(nullptr);
    Log::stopCapture();
    Log::setEcho(true);
  }
  TempDir dir;
};

TEST_F(AnalyticsTest, AnEventIsOneJsonLineWithTypedParametersInTheirOrder) {
  // Covers each accepted kind of value: the bool is written as the int 1, the shifted value 2^40 =
  // 1099511627776 needs more than 32 bits, and -3.25 is exact in binary, so widening the float
  // adds no stray digits.
  const AnalyticsEvent event{"GameOver",
                             {{"level", 12}, {"reason", "fallSceneOut"}, {"pos", -3.25f}, {"version", "0.1.0"},
                              {"big", std::int64_t{1} << 40}, {"network_state", true}}};
  EXPECT_EQ(JsonlAnalyticsSink::formatLine(event, kTime),
            R"({"time":"2026-12-23T09:05:33.120Z","name":"GameOver","params":[)"
            R"({"name":"level","type":"int","value":12},)"
            R"({"name":"reason","type":"text","value":"fallSceneOut"},)"
            R"({"name":"pos","type":"float","value":-3.25},)"
            R"({"name":"version","type":"text","value":"0.1.0"},)"
            R"({"name":"big","type":"int","value":1099511627776},)"
            R"({"name":"network_state","type":"int","value":1}]})");
}

TEST_F(AnalyticsTest, AwkwardValuesStillGiveValidJson) {
  // The second value ends in two bytes that are not valid UTF-8, and JSON has no way to write NaN
  // or infinity as numbers.
  const AnalyticsEvent event{"odd",
                             {{"quote", "say \"hi\"\n\\"},
                              {"broken", std::string("ab\xff\xfe")},
                              {"nan", std::numeric_limits<double>::quiet_NaN()},
                              {"inf", std::numeric_limits<double>::infinity()},
                              {"empty", ""}}};
  // Parsing throws on malformed text, so this line is itself the validity check.
  const auto json = nlohmann::ordered_json::parse(JsonlAnalyticsSink::formatLine(event, kTime));
  const auto& params = json["params"];
  EXPECT_EQ(params[0]["value"], "say \"hi\"\n\\");
  // One replacement character (EF BF BD) stands for each bad byte, so two bad bytes give two of
  // them.
  EXPECT_EQ(params[1]["value"], "ab\xEF\xBF\xBD\xEF\xBF\xBD") << "bad bytes become replacement characters";
  EXPECT_TRUE(params[2]["value"].is_null());
  EXPECT_EQ(params[2]["type"], "float");
  EXPECT_TRUE(params[3]["value"].is_null());
  EXPECT_EQ(params[4]["value"], "");
}

TEST_F(AnalyticsTest, TheFileSinkAppendsAndFlushesEachEventAtOnce) {
  const auto file = dir.path / "analytics.jsonl";
  // The temporary stream closes at the end of this statement, so the earlier line is on disk
  // before the sink opens the file.
  std::ofstream(file) << "{\"earlier\":true}\n";
  // The injected clock returns a fixed time, which lets the last check compare a whole line.
  Analytics::install(std::make_unique<JsonlAnalyticsSink>(file, [] { return kTime; }));

  Analytics::logEvent(Analytics::kLevelStart, {{"level", 1}, {"local_time", "09:05:33"}});
  // Read while the sink still holds the file open: the line must already be there.
  auto written = lines(file);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0], "{\"earlier\":true}");
  auto start = nlohmann::json::parse(written[1]);
  EXPECT_EQ(start["name"], "level_start");
  EXPECT_EQ(start["params"][1]["value"], "09:05:33");

  Analytics::logEvent(Analytics::kLevelEnd);
  written = lines(file);
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[2], R"({"time":"2026-12-23T09:05:33.120Z","name":"level_end","params":[]})");
}

TEST_F(AnalyticsTest, AFileThatCannotBeOpenedIsReportedOnceAndEventsAreDropped) {
  Analytics::install(openAnalyticsSink(dir.path / "missing-folder"));
  Analytics::logEvent("dead", {{"level", 2}});
  Analytics::logEvent("dead", {{"level", 3}});
  // Matches the start of the reported path only; the total of one captured line below shows that
  // neither dropped event logged anything more.
  EXPECT_EQ(Log::countContaining("Could not open analytics file " + (dir.path / "missing-folder").string()), 1);
  EXPECT_EQ(Log::captured().size(), 1u);
}

TEST_F(AnalyticsTest, TheMemorySinkKeepsEventsAndUnnamedEventsAreRefused) {
  Analytics::logEvent("before-install");  // no sink: dropped quietly
  auto sink = std::make_unique<MemoryAnalyticsSink>();
  // Taken before the move, which empties the unique_ptr but leaves the object where it is. The
  // reference is good only while the sink stays installed.
  MemoryAnalyticsSink& memory = *sink;
  Analytics::install(std::move(sink));
  EXPECT_EQ(Analytics::sink(), &memory);

  Analytics::logEvent("ANA_ads_click", {{"ad_type", "AD_BANNERL"}, {"count", 1}});
  Analytics::logEvent("ANA_ads_click", {{"ad_type", "AD_BANNERL"}, {"count", 2}});
  Analytics::logEvent("");
  EXPECT_EQ(memory.count("ANA_ads_click"), 2);
  // Still two: the event with the empty name was not stored, only warned about.
  EXPECT_EQ(memory.events().size(), 2u);
  EXPECT_EQ(Log::countContaining("without a name"), 1);
  const AnalyticsEvent* last = memory.last("ANA_ads_click");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(*last->find("count"), AnalyticsValue{std::int64_t{2}});
  EXPECT_EQ(last->find("missing"), nullptr);
  EXPECT_EQ(memory.last("never"), nullptr);
}

}  // namespace

/*
 * Checks how ad settings are read from a shipped JSON file and then overlaid with an optional file
 * from the data folder. Each test works in its own temporary folder and captures the log, because
 * problems are reported as messages while loading carries on with the values it has. The tests
 * cover the merge of both files, unreadable or malformed files, and single fields with a wrong
 * type, range or name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "host/ads/AdSettings.h"
#include "host/core/Log.h"

using namespace host;

namespace {

class AdSettingsTest : public ::testing::Test {
 protected:
  // Capturing starts from an empty list because the log is shared by the whole process and may
  // still hold earlier messages.
  void SetUp() override {
    Log::setEcho(false);
    Log::clearCaptured();
    Log::startCapture();
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/ridgeline-ads-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override {
    // Removes the folder with the files a test wrote, then gives the process-wide log its normal
    // behaviour back for later tests.
    std::filesystem::remove_all(dir);
    Log::stopCapture();
    Log::setEcho(true);
  }
  static std::filesystem::path shipped() {
    // The environment variable lets the test run against another assets folder; without it the
    // path fixed at build time is used.
    const char* assets = std::getenv("RIDGELINE_ASSETS");
    return std::filesystem::path(assets ? assets : RIDGELINE_SOURCE_ASSETS) / "ads.json";
  }
  std::filesystem::path dir;
};

TEST_F(AdSettingsTest, TheShippedFileConfiguresEveryIdAndTheDataFolderCopyOverridesIt) {
  // The override does not exist yet, and that must pass without a message because it is optional.
  const AdSettings base = AdSettings::load(shipped(), dir / "ads.json");
  EXPECT_TRUE(Log::captured().empty()) << Log::captured()[0].text;
  EXPECT_FALSE(base.sdkKey.empty());
  EXPECT_FALSE(base.interstitialAdUnitId.empty());
  EXPECT_FALSE(base.rewardedAdUnitId.empty());
  EXPECT_FALSE(base.bannerAdUnitId.empty());

  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded below.
  std::ofstream(dir / "ads.json") << R"({"fillRate": 0.25, "adUnits": {"banner": "localbanner01"}})";
  const AdSettings merged = AdSettings::load(shipped(), dir / "ads.json");
  EXPECT_EQ(merged.fillRate, 0.25);
  EXPECT_EQ(merged.bannerAdUnitId, "localbanner01");
  EXPECT_EQ(merged.sdkKey, base.sdkKey);
  // The merge goes field by field inside nested objects too: an "adUnits" that names only the
  // banner leaves the rewarded id alone.
  EXPECT_EQ(merged.rewardedAdUnitId, base.rewardedAdUnitId);
}

TEST_F(AdSettingsTest, ABrokenOverrideIsNamedAndIgnored) {
  std::ofstream(dir / "ads.json") << R"({"fillRate": 0.25,)";
  const AdSettings s = AdSettings::load(shipped(), dir / "ads.json");
  EXPECT_EQ(Log::countContaining((dir / "ads.json").string() + ": ad settings are not valid JSON"), 1);
  EXPECT_FALSE(s.sdkKey.empty()) << "the shipped values stay";
  // The 0.25 stands before the point where the text breaks off, so this shows that nothing of a
  // broken file is applied.
  EXPECT_NE(s.fillRate, 0.25);

  // Unlike the override, the first file is expected to exist, so its absence is logged.
  AdSettings missing = AdSettings::load(dir / "no-such.json", {});
  EXPECT_EQ(Log::countContaining("Could not read ad settings " + (dir / "no-such.json").string()), 1);
  EXPECT_TRUE(missing.sdkKey.empty()) << "no key in code: without settings ads stay off";

  // Valid JSON of the wrong kind is refused as a whole with false, whereas a bad field inside an
  // object still returns true.
  EXPECT_FALSE(AdSettings{}.applyJson("[1, 2]", "list.json"));
  EXPECT_EQ(Log::countContaining("list.json: ad settings must be a JSON object"), 1);
}

TEST_F(AdSettingsTest, EachBadFieldIsReportedByNameAndKeepsItsValue) {
  struct Case {
    const char* json;
    const char* message;
    // Error marks a value that was refused, leaving the field as it was. Warning marks one pulled
    // into range, such as 1.5 to 1.0, or an unknown name that was skipped.
    LogLevel level;
  };
  const Case cases[] = {
      {R"({"fillRate": "high"})", "\"fillRate\" must be a number", LogLevel::Error},
      {R"({"fillRate": 1.5})", "\"fillRate\" = 1.5 is out of range; using 1.0", LogLevel::Warning},
      {R"({"loadLatencySeconds": -2})", "\"loadLatencySeconds\" = -2 is out of range; using 0.0", LogLevel::Warning},
      {R"({"loadFailureCode": 1.5})", "\"loadFailureCode\" must be a whole number", LogLevel::Error},
      {R"({"sdkKey": ""})", "\"sdkKey\" must be letters, digits", LogLevel::Error},
      {R"({"sdkKey": "abc def"})", "\"sdkKey\" must be letters, digits", LogLevel::Error},
      {R"({"adUnits": {"rewarded": 42}})", "\"adUnits.rewarded\" must be a text", LogLevel::Error},
      {R"({"adUnits": "all"})", "\"adUnits\" must be an object", LogLevel::Error},
      {R"({"reward": {"amount": -3}})", "\"reward.amount\" is out of range; using 0", LogLevel::Warning},
      {R"({"fillrate": 0.5})", "unknown ad setting \"fillrate\" ignored", LogLevel::Warning},
      {R"({"titles": {"banner": "x"}})", "unknown ad setting \"titles.banner\" ignored", LogLevel::Warning},
  };
  for (const Case& c : cases) {
    Log::clearCaptured();
    AdSettings s;
    // Non-empty starting values show that a refused field keeps what it had and is not reset to an
    // empty default.
    s.sdkKey = "key";
    s.rewardedAdUnitId = "unit";
    const AdSettings before = s;
    EXPECT_TRUE(s.applyJson(c.json, "test.json"));
    ASSERT_EQ(Log::captured().size(), 1u) << c.json;
    EXPECT_EQ(Log::captured()[0].level, c.level) << c.json;
    EXPECT_NE(Log::captured()[0].text.find("test.json: "), std::string::npos);
    EXPECT_NE(Log::captured()[0].text.find(c.message), std::string::npos) << Log::captured()[0].text;
    // Only refused values are compared, since a clamped one may rightly change its field.
    if (c.level == LogLevel::Error) {
      EXPECT_EQ(s.sdkKey, before.sdkKey);
      EXPECT_EQ(s.fillRate, before.fillRate);
      EXPECT_EQ(s.rewardedAdUnitId, before.rewardedAdUnitId);
    }
  }
}

}  // namespace

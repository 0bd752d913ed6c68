/*
 * Checks what the device layer tells the game: a stored id, region and currency names, date and
 * time texts, screen size, reachability and quitting. Most tests inject the value they need, such
 * as a locale, a clock or a data folder, and then read the text derived from it. The fixture
 * captures the log, since the id tests also expect an error or a warning when the data folder lets
 * them down. Where the process environment is changed, it is put back before the checks.
 */
#include <gtest/gtest.h>

#include "support/Scratch.h"
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "host/core/Log.h"
#include "host/device/Device.h"
#include "host/device/Regions.h"

using namespace host;

namespace {

// Gives the shared scratch folder a fixed "device" label, so tests can declare one without
// arguments.
struct TempDir : test::TempDir {
  TempDir() : test::TempDir("device") {}
};

class DeviceTest : public ::testing::Test {
 protected:
  test::CapturedLog capturedLog_;
};

TEST_F(DeviceTest, TheDeviceIdIsMadeOnceAndKeptInTheDataFolder) {
  TempDir dir;
  // Each Device here is a temporary, so the second one can only return the same id by reading it
  // from the folder.
  const std::string id = Device(dir.path).deviceId();
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
  EXPECT_EQ(Device(dir.path).deviceId(), id);

  TempDir other;
  EXPECT_NE(Device(other.path).deviceId(), id) << "ids are random per data folder";
  // With no data folder there is nowhere to keep an id, so two devices get different ones.
  EXPECT_NE(Device().deviceId(), Device().deviceId());
}

TEST_F(DeviceTest, ADamagedDeviceIdFileIsReplacedWithAnError) {
  TempDir dir;
  std::ofstream(dir.path / "device_id") << "not-an-id\n";
  const std::string id = Device(dir.path).deviceId();
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}")));
  EXPECT_EQ(Log::countContaining((dir.path / "device_id").string() + " is damaged"), 1);
  EXPECT_EQ(Device(dir.path).deviceId(), id) << "the replacement is kept";
}

TEST_F(DeviceTest, AnUnwritableDataFolderStillGivesAnIdWithAWarning) {
  // /proc doesn't allow new folders, even for root, so saving fails whichever user runs the tests.
  const std::string id = Device("/proc/ridgeline-no-such-folder").deviceId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(Log::countContaining("it will change next run"), 1);
}

TEST_F(DeviceTest, RegionAndCurrencyNamesComeFromTheLocale) {
  struct Case {
    const char* locale;
    const char* region;
    const char* currency;
  };
  // The region comes from the two letters after '_' or '-', in either case, and whatever follows
  // '.' or '@' is ignored: "pt-br" gives Brazil. A language alone, an unlisted code such as ZZ and
  // the numeric area 419 all give "Unknown".
  const Case cases[] = {
      {"en_US.UTF-8", "United States", "US Dollar"},
      {"de_DE.UTF-8@euro", "Germany", "Euro"},
      {"vi_VN", "Vietnam", "Vietnamese Dong"},
      {"pt-br", "Brazil", "Brazilian Real"},
      {"en_GB.ISO-8859-1", "United Kingdom", "British Pound"},
      {"ja_JP.eucJP", "Japan", "Japanese Yen"},
      {"C", "Unknown", "Unknown"},
      {"POSIX", "Unknown", "Unknown"},
      {"", "Unknown", "Unknown"},
      {"en", "Unknown", "Unknown"},
      {"en_ZZ.UTF-8", "Unknown", "Unknown"},
      {"es_419", "Unknown", "Unknown"},
      {"_", "Unknown", "Unknown"},
  };
  // One device serves all cases, so a region left over from the locale before would show up as a
  // wrong answer in the "Unknown" rows.
  Device device;
  for (const Case& c : cases) {
    device.setLocale(c.locale);
    EXPECT_EQ(device.regionName(), c.region) << c.locale;
    EXPECT_EQ(device.currencyName(), c.currency) << c.locale;
  }
}

TEST_F(DeviceTest, TheRegionTableIsWideAndEveryEntryIsComplete) {
  int known = 0;
  // Tries all 26 x 26 = 676 two-letter codes, so the table needs no way to list its entries. At
  // least 60 must be found, and those found must be complete.
  for (char a = 'A'; a <= 'Z'; ++a)
    for (char b = 'A'; b <= 'Z'; ++b) {
      const char code[] = {a, b, 0};
      if (const Region* r = findRegion(code)) {
        ++known;
        EXPECT_EQ(r->code, code);
        EXPECT_FALSE(r->name.empty());
        EXPECT_FALSE(r->currency.empty());
      }
    }
  EXPECT_GE(known, 60);
}

TEST_F(DeviceTest, TheDefaultLocalePrefersLcAllOverLang) {
  const char* oldAll = std::getenv("LC_ALL");
  const char* oldLang = std::getenv("LANG");
  // The values are copied because the pointers from getenv may stop being valid once setenv
  // changes the variable. The pointers are used afterwards only to tell whether a variable was set
  // at all.
  const std::string savedAll = oldAll ? oldAll : "", savedLang = oldLang ? oldLang : "";
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  setenv("LANG", "en_US.UTF-8", 1);
  const std::string both = Device().locale();
  unsetenv("LC_ALL");
  const std::string langOnly = Device().locale();
  if (oldAll) setenv("LC_ALL", savedAll.c_str(), 1);
  // A variable that was not set is removed again rather than left as an empty string. LC_ALL needs
  // no such branch, as it was already unset above.
  if (oldLang) setenv("LANG", savedLang.c_str(), 1); else unsetenv("LANG");
  EXPECT_EQ(both, "fr_FR.UTF-8");
  EXPECT_EQ(langOnly, "en_US.UTF-8");
}

TEST_F(DeviceTest, DateAndTimeTextsFollowTheInjectedClock) {
  struct Case {
    LocalDateTime t;
    const char* date;
    const char* shortTime;
    const char* longTime;
  };
  // In the last row month 13 becomes 12, day 40 becomes 31, hour 99 becomes 23, minute -5 becomes
  // 0 and second 70 becomes 60. The weekday is worked out from the clamped date, so it matches
  // December 31.
  const Case cases[] = {
      {{2026, 12, 23, 9, 5, 33}, "Wednesday, December 23, 2026", "09:05", "09:05:33"},
      {{2024, 2, 29, 0, 0, 0}, "Thursday, February 29, 2024", "00:00", "00:00:00"},
      {{2000, 1, 1, 23, 59, 59}, "Saturday, January 1, 2000", "23:59", "23:59:59"},
      // A broken clock gives clamped texts, not a crash.
      {{2026, 13, 40, 99, -5, 70}, "Thursday, December 31, 2026", "23:00", "23:00:60"},
  };
  Device device;
  for (const Case& c : cases) {
    device.setClock([&] { return c.t; });
    EXPECT_EQ(device.longDateText(), c.date);
    EXPECT_EQ(device.shortTimeText(), c.shortTime);
    EXPECT_EQ(device.longTimeText(), c.longTime);
  }
  // An empty function takes the injected clock away. The time is then unknown to the test, so only
  // its shape is checked.
  device.setClock({});
  EXPECT_TRUE(std::regex_match(device.longTimeText(), std::regex(R"(\d\d:\d\d:\d\d)")));
}

TEST_F(DeviceTest, VersionReachabilityScreenAndQuit) {
  Device device;
  EXPECT_EQ(Device::appVersion(), RIDGELINE_VERSION);
  EXPECT_FALSE(Device::appVersion().empty());

  device.setInternetReachable(false);
  EXPECT_FALSE(device.isInternetReachable());
  device.setInternetReachable(true);
  EXPECT_TRUE(device.isInternetReachable());
  // An empty optional drops the forced answer that true or false had set.
  device.setInternetReachable(std::nullopt);
  (void)device.isInternetReachable();  // the machine decides; it must only answer

  EXPECT_EQ(device.screenSize().width, 1280);
  device.setScreenSize({2400, 1080});
  EXPECT_EQ(device.screenSize().width, 2400);
  EXPECT_EQ(device.screenSize().height, 1080);

  int hookCalls = 0;
  device.setQuitHook([&] { ++hookCalls; });
  EXPECT_FALSE(device.quitRequested());
  device.requestQuit();
  EXPECT_TRUE(device.quitRequested());
  EXPECT_EQ(hookCalls, 1);
}

TEST_F(DeviceTest, TheGlobalDeviceCanBeReplaced) {
  auto mine = std::make_unique<Device>();
  // The plain pointer is kept for comparing addresses, as ownership moves to install on the next
  // line.
  Device* raw = mine.get();
  Device::install(std::move(mine));
  EXPECT_EQ(&Device::instance(), raw);
  // Installing null removes the replacement, and instance() still has a device to return.
  Device::install(nullptr);
  EXPECT_NE(&Device::instance(), raw);
}

}  // namespace

#include "host/device/Device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

#include "host/core/FileRead.h"
#include "host/core/FileWrite.h"
#include "host/core/Log.h"
#include "host/device/Regions.h"
#include "host/device/WebLink.h"

namespace host {
namespace {

constexpr const char* kDeviceIdFile = "device_id";
constexpr size_t kDeviceIdLength = 32;
constexpr std::string_view kUnknown = "Unknown";

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Sunday comes first because weekday::c_encoding() counts Sunday as 0.
constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Accepts lower-case hexadecimal only, which is what makeDeviceId prints.
bool isDeviceId(std::string_view text) {
  return text.size() == kDeviceIdLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string makeDeviceId() {
  std::uint64_t high = 0, low = 0;
  try {
    std::random_device entropy;
    // random_device yields 32 bits a call, so two draws fill each half.
    high = (std::uint64_t{entropy()} << 32) ^ entropy();
    low = (std::uint64_t{entropy()} << 32) ^ entropy();
  } catch (const std::exception&) {
    // No entropy source: the clock and pid still make ids that differ between devices.
    std::mt19937_64 fallback(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                             static_cast<std::uint64_t>(getpid()));
    high = fallback();
    low = fallback();
  }
  char text[kDeviceIdLength + 1];
  // The zero padding keeps the length at 32 even when a half is small: 255 prints as
  // 00000000000000ff.
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(high),
                static_cast<unsigned long long>(low));
  return text;
}

std::string trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// Reads the kept id, or makes one and keeps it. A damaged id file is replaced: the id is only a
// label for analytics, not progress.
std::string loadOrMakeDeviceId(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / kDeviceIdFile;
  std::error_code ec;
  std::error_code missing;
  // One string for every way out, returned in place (a second one, moved out, costs a copy).
  std::string id;
  if (std::filesystem::exists(std::filesystem::symlink_status(file, missing))) {
    std::string content, problem;
    if (readWholeFile(file.string(), file_cap::kSmall, content, problem)) {
      id = trimmed(content);
      if (isDeviceId(id)) return id;
      Log::error("Device id file " + file.string() + " is damaged (not 32 hexadecimal digits); made a new id");
    } else {
      Log::warning("Device id file " + file.string() + " cannot be read (" + problem + "); made a new id");
    }
  }
  id = makeDeviceId();
  // Written under a fresh name and renamed into place: a link or pipe of a guessable name beside it
  // is never opened, and a device_id that is not a regular file is left alone.
  ReplacingFile out(file.string());
  std::string problem;
  const std::string line = id + "\n";
  bool kept = out.open(problem);
  if (kept && ::write(out.fd(), line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    problem = std::strerror(errno);
    kept = false;
  }
  if (kept) kept = out.commit(problem);
  if (!kept) Log::warning("Could not keep the device id in " + file.string() + " (" + problem + "); it will change next run");
  return id;
}

std::string localeFromEnvironment() {
  // LC_ALL outranks LANG, and an empty value counts as unset.
  for (const char* name : {"LC_ALL", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "";
}

LocalDateTime systemNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Judges by interface flags and sends nothing, so true means a network link is up, not that a
// server answers.
bool anyInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // Entries without an address are skipped before sa_family is read; loopback is left out
    // because it says nothing about an outside connection.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
    int family = i->ifa_addr->sa_family;
    up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(list);
  return up;
}

std::unique_ptr<Device>& installed() {
  static std::unique_ptr<Device> device = std::make_unique<Device>();
  return device;
}

}  // namespace

// Without a data folder the id is made afresh for each object and not stored.
Device::Device() : deviceId_(makeDeviceId()), locale_(localeFromEnvironment()) {}

Device::Device(const std::filesystem::path& dataDir)
    : deviceId_(loadOrMakeDeviceId(dataDir)), locale_(localeFromEnvironment()) {}

Device::~Device() { reapBrowsers(); }

Device& Device::instance() { return *installed(); }

void Device::install(std::unique_ptr<Device> device) {
  // Null puts back a default Device. The old one is destroyed, so references taken from instance()
  // before this call must not be used.
  installed() = device ? std::move(device) : std::make_unique<Device>();
}

std::string_view Device::regionName() const {
  const Region* region = findRegion(regionCodeOfLocale(locale_));
  return region ? region->name : kUnknown;
}

std::string_view Device::currencyName() const {
  const Region* region = findRegion(regionCodeOfLocale(locale_));
  return region ? region->currency : kUnknown;
}

LocalDateTime Device::now() const { return clock_ ? clock_() : systemNow(); }
std::string Device::longDateText() const { return host::longDateText(now()); }
std::string Device::shortTimeText() const { return host::shortTimeText(now()); }
std::string Device::longTimeText() const { return host::longTimeText(now()); }

std::string_view Device::appVersion() { return RIDGELINE_VERSION; }

bool Device::isInternetReachable() const { return reachable_ ? *reachable_ : anyInterfaceUp(); }

bool Device::openUrl(std::string_view url) {
  reapBrowsers();
  std::string problem = webLinkProblem(url);
  if (!problem.empty()) {
    // The link is shown escaped so a hostile one cannot forge log lines.
    std::string shown;
    // At most 200 characters are shown, though the check covered the whole link.
    for (char c : url.substr(0, 200)) {
      unsigned char u = static_cast<unsigned char>(c);
      if (u < 0x20 || u >= 0x7f) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
        shown += escaped;
      } else {
        shown += c;
      }
    }
    Log::error("Refused to open link \"" + shown + "\": " + problem);
    return false;
  }
  std::string link(url);
  if (linkOpener_) return linkOpener_(link);
  pid_t pid = launchBrowser(link);
  if (pid > 0) browsers_.push_back(pid);
  return pid > 0;
}

// xdg-open hands the link to the browser and exits; collect it so no zombie is left behind.
void Device::reapBrowsers() {
  // With WNOHANG waitpid gives 0 while the child still runs; its pid (exited) or -1 (nothing to
  // collect) drops the entry.
  std::erase_if(browsers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void Device::requestQuit() {
  // The flag is set first, so it already holds when the hook runs.
  quitRequested_ = true;
  if (quitHook_) quitHook_();
}

// Out-of-range fields (a clock that gives nonsense) are clamped, never used as indices as they are.
std::string longDateText(const LocalDateTime& t) {
  using namespace std::chrono;
  // Clamping keeps month - 1 inside kMonths: month 13 gives December, 0 gives January.
  const int month = std::clamp(t.month, 1, 12);
  const int day = std::clamp(t.day, 1, 31);
  const int yearNumber = std::clamp(t.year, 1, 9999);
  const year_month_day date{year{yearNumber}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  const weekday wd{sys_days{date}};
  // Year 2024, month 3, day 5 gives "Tuesday, March 5, 2024".
  return std::string(kWeekdays[wd.c_encoding()]) + ", " + kMonths[month - 1] + " " + std::to_string(day) + ", " +
         std::to_string(yearNumber);
}

std::string shortTimeText(const LocalDateTime& t) {
  char text[16];
  // Hour 7 and minute 5 give "07:05"; hour 25 becomes 23.
  std::snprintf(text, sizeof text, "%02d:%02d", std::clamp(t.hour, 0, 23), std::clamp(t.minute, 0, 59));
  return text;
}

std::string longTimeText(const LocalDateTime& t) {
  char text[16];
  // Seconds go up to 60 to let a leap second through.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", std::clamp(t.hour, 0, 23), std::clamp(t.minute, 0, 59),
                std::clamp(t.second, 0, 60));
  return text;
}

}  // namespace host

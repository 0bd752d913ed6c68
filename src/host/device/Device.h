#pragma once
// Facts about the device and the few things the game asks of the system: the device id, the
// region and currency names, date and time texts, the application version, internet
// reachability, the screen size, opening a web link and quitting. Game code reaches it through
// Device::instance(); the program installs one that knows the data folder. The clock, locale,
// reachability and link opener can be replaced, so tests see fixed answers.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A local calendar date and time of day as the device's clock shows it.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct ScreenSize {
  int width = 1280;
  int height = 720;
};

class Device {
 public:
  // Without a data folder the device id only lasts for this run.
  Device();
  // The device id is kept in <dataDir>/device_id.
  explicit Device(const std::filesystem::path& dataDir);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  static Device& instance();
  // nullptr puts back a default device (no data folder).
  static void install(std::unique_ptr<Device> device);

  // 32 lowercase hexadecimal digits, random, made once per data folder.
  const std::string& deviceId() const { return deviceId_; }

  // A locale text such as "en_US.UTF-8". The default comes from LC_ALL, else LANG.
  void setLocale(std::string locale) { locale_ = std::move(locale); }
  const std::string& locale() const { return locale_; }
  // English names of the locale's region and of its currency: "United States", "US Dollar";
  // "Unknown" for both when the locale names no region the table knows.
  std::string_view regionName() const;
  std::string_view currencyName() const;

  using Clock = std::function<LocalDateTime()>;
  // An empty clock puts back the system's local time.
  void setClock(Clock clock) { clock_ = std::move(clock); }
  LocalDateTime now() const;
  std::string longDateText() const;   // "Wednesday, December 23, 2026"
  std::string shortTimeText() const;  // "09:05"
  std::string longTimeText() const;   // "09:05:33"

  static std::string_view appVersion();

  // By default: whether a network interface other than loopback is up (no traffic is sent).
  bool isInternetReachable() const;
  // nullopt puts back the default.
  void setInternetReachable(std::optional<bool> reachable) { reachable_ = reachable; }

  // Set by the window backend when the window is made or resized.
  void setScreenSize(ScreenSize size) { screen_ = size; }
  ScreenSize screenSize() const { return screen_; }

  // Opens an http or https link in the system browser; refuses anything else with an error line.
  // Gives whether the browser was started.
  bool openUrl(std::string_view url);
  using LinkOpener = std::function<bool(const std::string& url)>;
  // An empty opener puts back xdg-open.
  void setLinkOpener(LinkOpener opener) { linkOpener_ = std::move(opener); }

  // The main loop reads quitRequested() each frame; the hook, when set, runs at the request.
  void requestQuit();
  bool quitRequested() const { return quitRequested_; }
  void setQuitHook(std::function<void()> hook) { quitHook_ = std::move(hook); }

  // Full screen on or off, as the window's own toggle does; the program connects the window.
  void setFullscreen(bool on) {
    fullscreen_ = on;
    if (fullscreenHook_) fullscreenHook_(on);
  }
  bool fullscreen() const { return fullscreen_; }
  void setFullscreenHook(std::function<void(bool)> hook) { fullscreenHook_ = std::move(hook); }

 private:
  void reapBrowsers();

  std::string deviceId_;
  std::string locale_;
  Clock clock_;
  std::optional<bool> reachable_;
  ScreenSize screen_;
  LinkOpener linkOpener_;
  std::vector<pid_t> browsers_;
  bool quitRequested_ = false;
  std::function<void()> quitHook_;
  std::function<void(bool)> fullscreenHook_;
  bool fullscreen_ = false;
};

// Long and short texts of a date and time, as the Device gives them for its clock.
std::string longDateText(const LocalDateTime& t);
std::string shortTimeText(const LocalDateTime& t);
std::string longTimeText(const LocalDateTime& t);

}  // namespace host

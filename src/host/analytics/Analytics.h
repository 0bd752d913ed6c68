#pragma once
// Analytics: the game reports events, each a name and an ordered list of named parameters whose
// values are text, integers (int64) or floating-point numbers (double). Events go to the
// installed sink: a JSON-lines file in the data folder when the game runs, memory in tests, and
// nowhere until one is installed. Events are rare (level start, deaths, ads), so building one may
// allocate.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParam {
  std::string name;
  AnalyticsValue value;

  AnalyticsParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParam(std::string n, std::string_view v) : name(std::move(n)), value(std::string(v)) {}
  AnalyticsParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  // Any integer (bool included: 1 or 0, as the game stores flags) is sent as an int64.
  template <std::integral T>
  AnalyticsParam(std::string n, T v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
  template <std::floating_point T>
  AnalyticsParam(std::string n, T v) : name(std::move(n)), value(static_cast<double>(v)) {}

  bool operator==(const AnalyticsParam&) const = default;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParam> params;

  // The value of the first parameter of that name, or nullptr.
  const AnalyticsValue* find(std::string_view paramName) const;
};

// Where events go. Called on the main thread, one event at a time.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void write(const AnalyticsEvent& event) = 0;
};

class Analytics {
 public:
  // The names of the service's predefined level events.
  static constexpr std::string_view kLevelStart = "level_start";
  static constexpr std::string_view kLevelEnd = "level_end";

  // Sends one event to the installed sink. An empty name is refused with an error line.
  static void logEvent(std::string_view name, std::vector<AnalyticsParam> params = {});
  // nullptr: events are dropped.
  static void install(std::unique_ptr<AnalyticsSink> sink);
  static AnalyticsSink* sink();
};

}  // namespace host

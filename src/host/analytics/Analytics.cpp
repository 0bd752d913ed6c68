/*
 * Keeps one sink for the whole process and passes named events to it; with no sink the event is
 * dropped.
 */
#include "host/analytics/Analytics.h"

#include "host/core/Log.h"

namespace host {
namespace {
// Built on first use, so it is ready even for calls made during static initialisation.
std::unique_ptr<AnalyticsSink>& installed() {
  static std::unique_ptr<AnalyticsSink> sink;
  return sink;
}
}  // namespace

const AnalyticsValue* AnalyticsEvent::find(std::string_view paramName) const {
  for (const auto& p : params)
    if (p.name == paramName) return &p.value;
  return nullptr;
}

void Analytics::logEvent(std::string_view name, std::vector<AnalyticsParam> params) {
  if (name.empty()) {
    Log::error("Analytics event without a name refused");
    return;
  }
  if (AnalyticsSink* sink = installed().get()) sink->write(AnalyticsEvent{std::string(name), std::move(params)});
}

// Destroys the earlier sink, so pointers from sink() go stale here.
void Analytics::install(std::unique_ptr<AnalyticsSink> sink) { installed() = std::move(sink); }

AnalyticsSink* Analytics::sink() { return installed().get(); }

}  // namespace host

/*
 * Assembles event parameters from the device and the current level at the moment of the call and
 * passes them to host::Analytics. LogStandardEvent relies on StandardParams, while LogLevelStart
 * builds its own list to place network_state between version and region.
 */
#include "flow/FlowAnalytics.h"

#include <string>

#include "flow/GlobalValue.h"
#include "host/device/Device.h"

namespace flow {

namespace {
std::string timeText(TimeText time) {
  const host::Device& d = host::Device::instance();
  return time == TimeText::Long ? d.longTimeText() : d.shortTimeText();
}
}  // namespace

// The level comes from the caller because it is not always the one being played:
// GameManager::UnlockLevel passes the newly raised highest level.
std::vector<host::AnalyticsParam> StandardParams(int level, TimeText time) {
  const host::Device& d = host::Device::instance();
  std::vector<host::AnalyticsParam> params;
  params.reserve(5);
  params.emplace_back("level", level);
  params.emplace_back("version", host::Device::appVersion());
  params.emplace_back("region", d.regionName());
  params.emplace_back("local_time", timeText(time));
  return params;
}

void LogStandardEvent(std::string_view name) {
  host::Analytics::logEvent(name, StandardParams(GlobalValue::levelPlaying));
}

void LogLevelStart() {
  const host::Device& d = host::Device::instance();
  std::vector<host::AnalyticsParam> params;
  params.reserve(5);
  params.emplace_back("level", GlobalValue::levelPlaying);
  params.emplace_back("version", host::Device::appVersion());
  // Reachability is sent as the number 1 or 0.
  params.emplace_back("network_state", d.isInternetReachable() ? 1 : 0);
  params.emplace_back("region", d.regionName());
  params.emplace_back("local_time", timeText(TimeText::Long));
  host::Analytics::logEvent(host::Analytics::kLevelStart, std::move(params));
}

}  // namespace flow

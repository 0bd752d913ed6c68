#pragma once
// The analytics events of the game flow, built at the moment they are sent with the standard
// parameters: "level" (the level being played), "version", "region", "local_time".
#include <string_view>
#include <vector>

#include "host/analytics/Analytics.h"

namespace flow {

enum class TimeText { Short, Long };  // "09:05" or "09:05:33"

// "level", "version", "region", "local_time", in that order.
std::vector<host::AnalyticsParam> StandardParams(int level, TimeText time = TimeText::Short);
// An event with the standard parameters for the level being played.
void LogStandardEvent(std::string_view name);
// The level-start event: "level", "version", "network_state", "region", "local_time" (long).
void LogLevelStart();

}  // namespace flow

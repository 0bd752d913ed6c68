#pragma once
// Keeps every event in memory, for tests to read.
#include "host/analytics/Analytics.h"

namespace host {

class MemoryAnalyticsSink final : public AnalyticsSink {
 public:
  void write(const AnalyticsEvent& event) override { events_.push_back(event); }
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  // How many events of that name were sent.
  int count(std::string_view name) const {
    int n = 0;
    for (const auto& e : events_) n += e.name == name;
    return n;
  }
  // The last event of that name, or nullptr.
  const AnalyticsEvent* last(std::string_view name) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
  void clear() { events_.clear(); }

 private:
  std::vector<AnalyticsEvent> events_;
};

}  // namespace host

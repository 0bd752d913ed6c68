#pragma once
// Appends each event as one JSON line to a file ("analytics.jsonl" in the data folder) and
// flushes it at once, so a crash loses no reported event. A line looks like
//   {"time":"2026-12-23T09:05:33.120Z","name":"level_start","params":[
//     {"name":"level","type":"int","value":3},{"name":"version","type":"text","value":"0.1.0"}]}
// (on one line): UTC time with milliseconds, parameters in the order given, each with its type,
// "text", "int" or "float". A float that is not finite is written as null. Text that is not valid
// UTF-8 has the bad bytes replaced. A file that cannot be opened or written is reported once with
// an error line and the events are dropped; the game goes on.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "host/analytics/Analytics.h"

namespace host {

class JsonlAnalyticsSink final : public AnalyticsSink {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // An empty clock means the system clock.
  explicit JsonlAnalyticsSink(std::filesystem::path file, Clock clock = {});
  ~JsonlAnalyticsSink() override;
  JsonlAnalyticsSink(const JsonlAnalyticsSink&) = delete;
  JsonlAnalyticsSink& operator=(const JsonlAnalyticsSink&) = delete;

  void write(const AnalyticsEvent& event) override;
  const std::filesystem::path& file() const { return file_; }

  // The line written for an event at a time, without the newline.
  static std::string formatLine(const AnalyticsEvent& event, std::chrono::system_clock::time_point time);

 private:
  std::filesystem::path file_;
  Clock clock_;
  std::FILE* out_ = nullptr;
  bool failureReported_ = false;
};

// The file sink of a data folder: <dataDir>/analytics.jsonl.
std::unique_ptr<AnalyticsSink> openAnalyticsSink(const std::filesystem::path& dataDir);

}  // namespace host

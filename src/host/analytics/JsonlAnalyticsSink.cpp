#include "host/analytics/JsonlAnalyticsSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "host/core/FileWrite.h"
#include "host/core/Log.h"

namespace host {
namespace {

std::string utcText(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto sinceEpoch = time.time_since_epoch();
  // floor() rounds down also before 1970, so millis is never negative: -0.25 s becomes second -1
  // plus 750 ms.
  const auto wholeSeconds = floor<seconds>(sinceEpoch);
  const int millis = static_cast<int>(duration_cast<milliseconds>(sinceEpoch - wholeSeconds).count());
  const std::time_t t = static_cast<std::time_t>(wholeSeconds.count());
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return text;
}

}  // namespace

JsonlAnalyticsSink::JsonlAnalyticsSink(std::filesystem::path file, Clock clock)
    : file_(std::move(file)), clock_(std::move(clock)) {
  // Only a regular file, never through a link (it could point at the progress store), and at once:
  // a pipe of that name would otherwise hold the game up. Close-on-exec: not inherited by programs
  // we start (the browser).
  std::string problem;
  const int fd = openOutputFile(file_.string(), O_APPEND, false, problem);
  if (fd >= 0 && !(out_ = fdopen(fd, "a"))) {
    problem = std::strerror(errno);
    ::close(fd);
  }
  if (!out_) {
    Log::error("Could not open analytics file " + file_.string() + ": " + problem + "; events will not be kept");
    failureReported_ = true;
  }
}

JsonlAnalyticsSink::~JsonlAnalyticsSink() {
  if (out_) std::fclose(out_);
}

// Depends on its arguments alone. ordered_json keeps keys in the order they are added, so lines
// read time, name, params.
std::string JsonlAnalyticsSink::formatLine(const AnalyticsEvent& event, std::chrono::system_clock::time_point time) {
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  for (const AnalyticsParam& p : event.params) {
    nlohmann::ordered_json param;
    param["name"] = p.name;
    if (const auto* text = std::get_if<std::string>(&p.value)) {
      param["type"] = "text";
      param["value"] = *text;
    } else if (const auto* integer = std::get_if<std::int64_t>(&p.value)) {
      param["type"] = "int";
      param["value"] = *integer;
    } else {
      const double real = std::get<double>(p.value);
      param["type"] = "float";
      // JSON has no NaN or infinity, so these become null while the type still says float.
      param["value"] = std::isfinite(real) ? nlohmann::ordered_json(real) : nlohmann::ordered_json(nullptr);
    }
    params.push_back(std::move(param));
  }
  nlohmann::ordered_json line;
  line["time"] = utcText(time);
  line["name"] = event.name;
  line["params"] = std::move(params);
  // An indent of -1 keeps the object on one line, and line breaks inside texts are escaped.
  // Invalid UTF-8 is replaced instead of making dump() throw.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonlAnalyticsSink::write(const AnalyticsEvent& event) {
  if (!out_) return;
  std::string line = formatLine(event, clock_ ? clock_() : std::chrono::system_clock::now());
  line += '\n';
  // Flushed per event so that a later crash of the program does not lose lines still in its
  // buffer.
  const bool written = std::fwrite(line.data(), 1, line.size(), out_) == line.size() && std::fflush(out_) == 0;
  // A run of failures is logged once; the next success re-arms the message.
  if (!written && !failureReported_) {
    Log::error("Could not write analytics file " + file_.string() + ": " + std::strerror(errno));
    failureReported_ = true;
  } else if (written) {
    failureReported_ = false;
  }
}

// The result is never null, even when the file could not be opened.
std::unique_ptr<AnalyticsSink> openAnalyticsSink(const std::filesystem::path& dataDir) {
  return std::make_unique<JsonlAnalyticsSink>(dataDir / "analytics.jsonl");
}

}  // namespace host

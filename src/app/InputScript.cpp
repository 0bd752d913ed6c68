#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace app {

std::vector<InputEvent> parseInputScript(const std::string& text, const std::string& file,
                                         std::vector<std::string>& errors) {
  std::vector<InputEvent> events;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    line.erase(line.begin(), std::find_if(line.begin(), line.end(), notSpace));
    line.erase(std::find_if(line.rbegin(), line.rend(), notSpace).base(), line.end());
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string timeText, action;
    fields >> timeText >> action;
    std::string key;
    std::getline(fields, key);
    key.erase(key.begin(), std::find_if(key.begin(), key.end(), notSpace));
    auto where = file + ":" + std::to_string(number) + ": ";
    double t = 0;
    auto [ptr, ec] = std::from_chars(timeText.data(), timeText.data() + timeText.size(), t);
    if (ec != std::errc() || ptr != timeText.data() + timeText.size() || t < 0) {
      errors.push_back(where + "'" + timeText + "' is not a time in seconds");
      continue;
    }
    if (action != "down" && action != "up") {
      errors.push_back(where + "expected 'down' or 'up', not '" + action + "'");
      continue;
    }
    if (key.empty()) {
      errors.push_back(where + "missing key name");
      continue;
    }
    events.push_back({t, action == "down", key});
  }
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return events;
}

bool InputRecorder::open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  if (file_) std::fputs("# recorded input: <seconds> <down|up> <key>\n", file_);
  return file_ != nullptr;
}

void InputRecorder::write(double time, bool down, const std::string& key) {
  if (!file_) return;
  std::fprintf(file_, "%.4f %s %s\n", time, down ? "down" : "up", key.c_str());
  std::fflush(file_);
}

InputRecorder::~InputRecorder() {
  if (file_) std::fclose(file_);
}

}  // namespace app

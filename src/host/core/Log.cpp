#include "host/core/Log.h"

#include <cstdio>

namespace host {
namespace {
struct LogState {
  bool echo = true;
  bool capturing = false;
  std::vector<LogLine> lines;
};
LogState& state() {
  static LogState s;
  return s;
}
const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  auto& s = state();
  if (s.echo) std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
  if (s.capturing) s.lines.push_back({level, std::string(text)});
}
void Log::setEcho(bool echo) { state().echo = echo; }
void Log::startCapture() { state().capturing = true; }
void Log::stopCapture() { state().capturing = false; }
const std::vector<LogLine>& Log::captured() { return state().lines; }
void Log::clearCaptured() { state().lines.clear(); }
int Log::countContaining(std::string_view fragment) {
  int n = 0;
  for (const auto& l : state().lines)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace host

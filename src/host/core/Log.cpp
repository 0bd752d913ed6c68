#include "host/core/Log.h"

#include <cstdio>
#include <unordered_map>

namespace host {
namespace {

// Lines already written, by place and text. Bounded: past this many different lines the log
// writes everything again (such a variety of lines is not one line flooding).
constexpr std::size_t kMaxRemembered = 4096;

struct Seen {
  std::int64_t repeats = 0;
  std::string text;  // to tell lines apart whose keys collide
};

struct LogState {
  bool echo = true;
  bool capturing = false;
  std::vector<LogLine> lines;
  std::unordered_map<std::uint64_t, Seen> seen;
};
LogState& logState() {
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

// FNV-1a over the place and the text; no allocation, so a repeat costs no heap.
std::uint64_t keyOf(std::string_view text, const LogPlace& where) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  };
  mix(where.file_name());
  h = (h ^ where.line_number()) * 1099511628211ull;
  mix(text);
  return h;
}

void emit(LogState& s, LogLevel level, std::string_view text) {
  if (s.echo) std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
  if (s.capturing) s.lines.push_back({level, std::string(text)});
}

bool powerOfTen(std::int64_t n) {
  if (n < 10) return false;
  while (n >= 10 && n % 10 == 0) n /= 10;
  return n == 1;
}

}  // namespace

std::string clipped(std::string_view value, std::size_t max) {
  if (value.size() <= max) return std::string(value);
  std::size_t cut = max;
  // Back to the start of a UTF-8 character, so the cut never splits one.
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  return std::string(value.substr(0, cut)) + "... (" + std::to_string(value.size()) + " bytes in all)";
}

void Log::write(LogLevel level, std::string_view text, Where where) {
  std::string shortened;
  if (text.size() > kMaxLineBytes) text = shortened = clipped(text, kMaxLineBytes);
  auto& s = logState();
  if (level == LogLevel::Info) return emit(s, level, text);
  const std::uint64_t key = keyOf(text, where);
  if (auto it = s.seen.find(key); it != s.seen.end() && it->second.text == text) {
    const std::int64_t n = ++it->second.repeats;
    if (powerOfTen(n)) {
      std::string line = "(repeated " + std::to_string(n) + " times) " + std::string(text);
      emit(s, level, line);
    }
    return;
  }
  if (s.seen.size() < kMaxRemembered) s.seen.insert_or_assign(key, Seen{0, std::string(text)});
  emit(s, level, text);
}

std::int64_t Log::repeats(std::string_view text) {
  std::int64_t n = 0;
  for (const auto& [key, seen] : logState().seen)
    if (seen.text == text) n += seen.repeats;
  return n;
}

void Log::setEcho(bool echo) { logState().echo = echo; }
void Log::startCapture() { logState().capturing = true; }
void Log::stopCapture() { logState().capturing = false; }
const std::vector<LogLine>& Log::captured() { return logState().lines; }
void Log::clearCaptured() {
  logState().lines.clear();
  logState().seen.clear();
}
int Log::countContaining(std::string_view fragment) {
  int n = 0;
  for (const auto& l : logState().lines)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace host

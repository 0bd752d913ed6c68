#pragma once
// The engine's log: info / warning / error lines. Lines go to stderr and to any capture a test
// installs; some lines are part of the game's behaviour, so tests read them exactly.
//
// A log cannot flood: the same warning or error from the same line of code is written once; its
// repeats are only counted, and a "(repeated N times)" line follows at the 10th, 100th, 1000th ...
// repeat so a long run still shows that it kept happening. Info lines are always written: the
// game's own progress lines ("startGame", ...) are behaviour and recur on purpose.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The line of code that writes a log line. Built from the compiler's file and line built-ins
// rather than std::source_location, which not every compiler this project builds with offers.
struct LogPlace {
  const char* file = "";
  unsigned line = 0;
  static constexpr LogPlace current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return {file, line};
  }
  const char* file_name() const { return file; }
  unsigned line_number() const { return line; }
};

// How a message quotes a value read from outside (a file, a command line): at most `max`
// characters, a longer one cut at a character boundary with "..." and its full size after it, so
// that a damaged 40 MB attribute makes one short line, not a 40 MB one.
std::string clipped(std::string_view value, std::size_t max = 200);

class Log {
 public:
  using Where = LogPlace;
  static void info(std::string_view text, Where where = Where::current()) { write(LogLevel::Info, text, where); }
  static void warning(std::string_view text, Where where = Where::current()) { write(LogLevel::Warning, text, where); }
  static void error(std::string_view text, Where where = Where::current()) { write(LogLevel::Error, text, where); }
  // A line longer than kMaxLineBytes is cut, whatever quoted it.
  static void write(LogLevel level, std::string_view text, Where where = Where::current());
  static constexpr std::size_t kMaxLineBytes = 4096;

  // How many times `text` was held back as a repeat since the last clearCaptured() (any place).
  static std::int64_t repeats(std::string_view text);

  // Echo to stderr (on by default; tests may turn it off to keep output short).
  static void setEcho(bool echo);
  // Keeps every written line from now on in memory, for tests.
  static void startCapture();
  static void stopCapture();
  static const std::vector<LogLine>& captured();
  // Also forgets which lines were written, so the next test sees its first line of each kind.
  static void clearCaptured();
  // How many captured lines contain `fragment` (any level).
  static int countContaining(std::string_view fragment);
};

}  // namespace host

#pragma once
// The engine's log: info / warning / error lines. Lines go to stderr and to any capture a test
// installs; some lines are part of the game's behaviour, so tests read them exactly.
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

class Log {
 public:
  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);

  // Echo to stderr (on by default; tests may turn it off to keep output short).
  static void setEcho(bool echo);
  // Keeps every line from now on in memory, for tests.
  static void startCapture();
  static void stopCapture();
  static const std::vector<LogLine>& captured();
  static void clearCaptured();
  // How many captured lines contain `fragment` (any level).
  static int countContaining(std::string_view fragment);
};

}  // namespace host

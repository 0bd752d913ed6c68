#pragma once
// Input scripts: one event per line, "<seconds> <down|up> <key>", key names as SDL names them
// ("Left", "Space", "Left Ctrl", ...); '#' starts a comment. An event applies in the first frame
// whose unscaled clock has reached its time. --record writes the same format.
#include <cstdio>
#include <string>
#include <vector>

namespace app {

struct InputEvent {
  double time = 0;
  bool down = true;
  std::string key;
};

// Parses a script; bad lines are reported in `errors` ("file:line: ...") and skipped.
std::vector<InputEvent> parseInputScript(const std::string& text, const std::string& file,
                                         std::vector<std::string>& errors);

class InputRecorder {
 public:
  bool open(const std::string& path);
  void write(double time, bool down, const std::string& key);
  ~InputRecorder();

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace app

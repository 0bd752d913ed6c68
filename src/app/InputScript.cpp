#include "app/InputScript.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/core/FileRead.h"
#include "host/core/FileWrite.h"
#include "host/sdl/KeyNames.h"

namespace app {
namespace {

constexpr const char* kPointerName = "Pointer";

bool isSpace(unsigned char c) { return std::isspace(c) != 0; }

// Strips both ends. A string of spaces is emptied by the first erase, and the second then has
// nothing to do. The '\r' of a Windows line ending counts as space and goes too.
std::string trim(std::string s) {
  auto notSpace = [](unsigned char c) { return !isSpace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

// The whole text must be the number: "1.5s" stops short of the end and fails, as does empty text.
// from_chars ignores the locale, so the decimal sign is always a point. It does accept "inf" and
// "nan", which callers have to refuse themselves.
bool parseReal(const std::string& text, double& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// "Pointer" is the mouse (0), "Pointer1".."Pointer10" are fingers; -1: not a pointer name, -2: a
// pointer name with a bad number.
int pointerId(const std::string& word) {
  // The length test comes first because the comparison reads seven characters of the word.
  if (word.size() < 7 || !std::equal(word.begin(), word.begin() + 7, kPointerName,
                                     [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                                 std::tolower(static_cast<unsigned char>(b)); }))
    return -1;
  if (word.size() == 7) return 0;
  int n = 0;
  auto [ptr, ec] = std::from_chars(word.data() + 7, word.data() + word.size(), n);
  if (ec != std::errc() || ptr != word.data() + word.size()) return -1;  // "Pointerish" is a key name
  // "Pointer0" and "Pointer-1" are numbers outside the range, so they give -2 and a message about
  // fingers rather than one about key names.
  return (n >= 1 && n <= host::Input::kMaxPointers) ? n : -2;
}

std::string formatTime(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", t);
  return buf;
}

}  // namespace

// The host:: prefix is needed: without it the function would call itself.
bool isKnownKeyName(const std::string& name) { return host::isKnownKeyName(name); }

std::vector<InputEvent> parseInputScript(const std::string& text, const std::string& file,
                                         std::vector<std::string>& errors) {
  std::vector<InputEvent> events;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  double last = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    line = trim(std::move(line));
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string timeText, action, rest;
    fields >> timeText >> action;
    std::getline(fields, rest);
    rest = trim(std::move(rest));
    const std::string where = file + ":" + std::to_string(number) + ": ";
    auto fail = [&](const std::string& what) { errors.push_back(where + what); };

    double t = 0;
    if (!parseReal(timeText, t)) {
      fail("'" + timeText + "' is not a time in seconds");
      continue;
    }
    if (!std::isfinite(t)) {
      fail("the time '" + timeText + "' is not a finite number of seconds");
      continue;
    }
    if (t < 0) {
      fail("the time " + timeText + " is negative");
      continue;
    }
    if (t < last) {
      fail("the time " + timeText + " comes before the line above (" + formatTime(last) +
           "); times must not decrease");
      continue;
    }
    if (action != "down" && action != "up") {
      fail("expected 'down' or 'up', not '" + action + "'");
      continue;
    }
    if (rest.empty()) {
      fail("missing key name");
      continue;
    }

    InputEvent e;
    e.time = t;
    e.down = action == "down";
    std::istringstream words(rest);
    std::string first;
    words >> first;
    const int pointer = pointerId(first);
    if (pointer == -2) {
      fail("'" + first + "' is no pointer: fingers are Pointer1 to Pointer" +
           std::to_string(host::Input::kMaxPointers));
      continue;
    }
    if (pointer >= 0) {
      std::string xText, yText, extra;
      words >> xText >> yText >> extra;
      double x = 0, y = 0;
      if (xText.empty() || yText.empty() || !extra.empty() || !parseReal(xText, x) || !parseReal(yText, y) ||
          !std::isfinite(x) || !std::isfinite(y)) {
        fail("a pointer event needs two numbers: '" + first + " <x> <y>'");
        continue;
      }
      if (x < 0 || y < 0 || x > host::kReferenceWidth || y > host::kReferenceHeight) {
        fail("the pointer position " + xText + " " + yText + " is off the screen (x from 0 to " +
             formatTime(host::kReferenceWidth) + ", y from 0 to " + formatTime(host::kReferenceHeight) + ")");
        continue;
      }
      e.pointer = pointer;
      e.at = {static_cast<float>(x), static_cast<float>(y)};
    } else {
      if (!isKnownKeyName(rest)) {
        fail("'" + rest + "' is not a key name");
        continue;
      }
      e.key = rest;
    }
    last = t;
    events.push_back(std::move(e));
  }
  return events;
}

std::vector<InputEvent> loadInputScript(const std::string& path, std::vector<std::string>& errors) {
  std::string text, problem;
  if (!host::readWholeFile(path, host::file_cap::kInputScript, text, problem)) {
    errors.push_back(path + ": cannot read the input script: " + problem);
    return {};
  }
  return parseInputScript(text, path, errors);
}

void InputScriptPlayer::apply(host::Input& input, double now) {
  // The small slack absorbs rounding in a clock summed from frame steps: an event at 0.5 still
  // applies when `now` is 0.4999999999. Everything overdue is applied in this one call, in script
  // order.
  while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
    const InputEvent& e = events_[next_++];
    if (e.isPointer()) {
      // Scripts hold reference canvas units while the input takes pixels, so the conversion waits
      // until play, when the input can do it.
      const host::Vec2 pixel = input.toPixels(e.at);
      if (e.down)
        input.pointerDown(e.pointer, pixel);
      else
        input.pointerUp(e.pointer, pixel);
    } else if (e.down) {
      input.keyDown(e.key);
    } else {
      input.keyUp(e.key);
    }
  }
}

bool InputRecorder::open(const std::string& path) {
  std::string problem;
  const int fd = host::openOutputFile(path, O_TRUNC, true, problem);
  if (fd < 0) return false;
  file_ = fdopen(fd, "w");
  if (!file_) ::close(fd);
  if (file_) std::fputs("# recorded input: <seconds> <down|up> <key>, or Pointer<n> <x> <y>\n", file_);
  return file_ != nullptr;
}

void InputRecorder::recordFrame(const host::Input& input, double now) {
  if (!file_) return;
  // Key ids are dense from 0; every name the input ever saw has one.
  for (host::KeyId id = 0;; ++id) {
    const std::string& name = input.keyName(id);
    if (name.empty()) break;
    // A key that went down and up within one frame gives two lines with the same time, down first,
    // which the parser accepts.
    if (input.pressed(id)) write(now, true, name);
    if (input.released(id)) write(now, false, name);
  }
  for (const host::Pointer& p : input.pointers()) {
    if (p.pressed) writePointer(now, true, p.id, p.reference);
    if (p.released) writePointer(now, false, p.id, p.reference);
  }
}

void InputRecorder::write(double time, bool down, const std::string& key) {
  if (!file_) return;
  std::fprintf(file_, "%.4f %s %s\n", time, down ? "down" : "up", key.c_str());
  checkWrite();
}

void InputRecorder::writePointer(double time, bool down, int pointer, host::Vec2 at) {
  if (!file_) return;
  // The mouse is written without a number because the parser refuses "Pointer0".
  if (pointer == 0)
    std::fprintf(file_, "%.4f %s %s %.1f %.1f\n", time, down ? "down" : "up", kPointerName, at.x, at.y);
  else
    std::fprintf(file_, "%.4f %s %s%d %.1f %.1f\n", time, down ? "down" : "up", kPointerName, pointer, at.x, at.y);
  checkWrite();
}

// Flushed at each event, so a recording cut short by a crash keeps what was played.
void InputRecorder::checkWrite() {
  // ferror stays set after a failed fprintf, so that is caught even if this flush succeeds. Only
  // the first error is kept, and EIO stands in when errno is 0, since 0 in writeError_ means no
  // failure. Callers have checked that file_ is open.
  if ((std::fflush(file_) != 0 || std::ferror(file_)) && writeError_ == 0) writeError_ = errno ? errno : EIO;
}

bool InputRecorder::close(std::string& error) {
  if (!file_) return true;
  if (std::fflush(file_) != 0 && writeError_ == 0) writeError_ = errno ? errno : EIO;
  if (std::fclose(file_) != 0 && writeError_ == 0) writeError_ = errno ? errno : EIO;
  // Cleared even if fclose failed, because the stream must not be used or closed again after that
  // call.
  file_ = nullptr;
  if (writeError_ == 0) return true;
  error = std::strerror(writeError_);
  return false;
}

InputRecorder::~InputRecorder() {
  // Reached with an open file when close was not called, as on an early return; errors can't be
  // reported from here.
  if (file_) std::fclose(file_);
}

}  // namespace app

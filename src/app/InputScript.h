#pragma once
// Input scripts: one event per line, '#' starts a comment.
//
//   <seconds> <down|up> <key>              a key, by SDL's name ("Left", "Space", "Left Ctrl") or a
//                                          gamepad button ("Pad A", "Pad Start", ...)
//   <seconds> <down|up> Pointer <x> <y>    the mouse (a finger on a touch screen); x, y in pixels
//                                          of the 1280x720 reference canvas from the top left
//   <seconds> <down|up> Pointer<n> <x> <y> a second, third ... finger (n = 1 to 10)
//
// Times are seconds of the unscaled clock, never decreasing from one line to the next; an event
// applies in the first frame whose clock has reached it. --record writes the same format.
#include <cstdio>
#include <string>
#include <vector>

#include "host/core/Math.h"
#include "host/input/Input.h"

namespace app {

struct InputEvent {
  double time = 0;
  bool down = true;
  std::string key;   // empty for a pointer event
  int pointer = -1;  // pointer id: 0 the mouse, 1.. touches; -1 for a key event
  host::Vec2 at;     // pointer position, reference canvas units from the top left
  bool isPointer() const { return pointer >= 0; }
};

// Parses a script. Every bad line is reported in `errors` as "file:line: what is wrong" and left
// out; a script with errors is not to be played.
std::vector<InputEvent> parseInputScript(const std::string& text, const std::string& file,
                                         std::vector<std::string>& errors);
// Reads and parses a script file; a file that cannot be read (or is a directory) is an error.
std::vector<InputEvent> loadInputScript(const std::string& path, std::vector<std::string>& errors);

// Whether the input knows a key by this name (SDL key names, gamepad buttons; any case).
bool isKnownKeyName(const std::string& name);

// Plays a script into the input, frame by frame.
class InputScriptPlayer {
 public:
  void setEvents(std::vector<InputEvent> events) {
    events_ = std::move(events);
    next_ = 0;
  }
  // Adds an event after the others (the solver plays through here); its time must not be earlier.
  void append(InputEvent e) { events_.push_back(std::move(e)); }
  const std::vector<InputEvent>& events() const { return events_; }
  // Applies every event due by `now` (seconds of the unscaled clock).
  void apply(host::Input& input, double now);
  bool done() const { return next_ >= events_.size(); }

 private:
  std::vector<InputEvent> events_;
  size_t next_ = 0;
};

// Writes what went down and up each frame (keys, pad buttons, the mouse and fingers) as a script.
class InputRecorder {
 public:
  bool open(const std::string& path);
  void recordFrame(const host::Input& input, double now);
  void write(double time, bool down, const std::string& key);
  void writePointer(double time, bool down, int pointer, host::Vec2 at);
  // Closes the file; false when any write or the close failed, with the reason in `error`.
  bool close(std::string& error);
  ~InputRecorder();

 private:
  void checkWrite();
  std::FILE* file_ = nullptr;
  int writeError_ = 0;  // errno of the first write that failed
};

}  // namespace app

#pragma once
// Live editing of a test map: with --map FILE --reload the level is rebuilt whenever FILE changes
// on disk (checked twice a second) or F5 is pressed. The hero keeps its place when that place is
// still free in the new map, else it starts at the map's own start point.
//
// The watcher outlives the level scene (the scene is loaded anew on each reload), so its state is
// one object for the whole run.
#include <filesystem>
#include <optional>
#include <string>

#include "host/core/Math.h"
#include "host/input/Input.h"

namespace flow {

class MapReload {
 public:
  static MapReload& instance();

  // Starts watching `mapFile` (the --map argument) when reloading was asked for; called by the level
  // manager each time the level scene starts. A second call with the same file keeps the stamp.
  void watch(const std::string& mapFile);
  // Once a frame from the level manager: checks the file and the key, reloads when due.
  void update();
  // Once the rebuilt level has started: puts the hero back where it stood, if that place is free.
  void restorePlayer();
  // Forgets everything (a new run of the program).
  void reset();

  // The number of reloads done this run (traced as "reloads").
  int reloads() const { return reloads_; }

  // Seconds between two looks at the file's time stamp.
  static constexpr float kCheckInterval = 0.5f;
  static constexpr const char* kReloadKey = "F5";

 private:
  bool changedOnDisk();
  void reload();

  std::string mapArg_;  // the name the template is cached under
  std::filesystem::path file_;  // the file on disk (a path, so the checks build no string)
  std::filesystem::file_time_type stamp_{};
  float nextCheck_ = 0;
  host::KeyId key_ = host::Input::kUnknownKey;
  std::optional<host::Vec2> keepPosition_;
  std::optional<host::Vec2> keepCheckpoint_;  // the old level's last checkpoint
  int reloads_ = 0;
};

}  // namespace flow

#pragma once
// The folder for saved progress and the other per-user files (device id, analytics log, ad
// settings override), and the lock that keeps it to one running copy of the game.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace host {

// `overridePath` when the program got --data-dir, otherwise the platform's per-user data folder
// (on Linux ~/.local/share/Ridgeline/ridgeline/). The folder is created when missing. A folder that
// cannot be made is logged and still returned: each service then reports its own failure to use it.
std::filesystem::path dataDirectory(const std::filesystem::path& overridePath = {});

// One writer per data folder. Every service keeps a copy of its file in memory and writes from
// it, so two copies of the game on one folder would overwrite each other's progress. The first
// copy holds an advisory lock on "ridgeline.lock" in the folder for as long as this object lives;
// the system drops it when the process ends, however it ends, so a crash never leaves the folder
// locked. The lock file holds the holder's process id, for the message of the copy refused.
class DataDirLock {
 public:
  static DataDirLock acquire(const std::filesystem::path& dir);

  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

  bool held() const { return state_ == State::Held; }
  // Another process (or another lock in this one) holds the folder.
  bool takenByAnother() const { return state_ == State::TakenByAnother; }
  // The holder's process id when takenByAnother() and the lock file names it, otherwise 0.
  pid_t holder() const { return holder_; }
  // Why no lock could be taken when neither held() nor takenByAnother(): a folder or file that
  // cannot be opened (read-only media with no lock file yet). Nothing can write there either.
  const std::string& problem() const { return problem_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  enum class State { Held, TakenByAnother, Unavailable };
  DataDirLock() = default;
  void release();

  State state_ = State::Unavailable;
  int fd_ = -1;
  pid_t holder_ = 0;
  std::string problem_;
  std::filesystem::path file_;
};

}  // namespace host

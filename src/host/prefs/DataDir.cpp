#include "host/prefs/DataDir.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "host/core/Log.h"

namespace host {

std::filesystem::path dataDirectory(const std::filesystem::path& overridePath) {
  std::filesystem::path dir = overridePath;
  if (dir.empty()) {
    if (char* pref = SDL_GetPrefPath("Ridgeline", "ridgeline")) {
      dir = pref;
      SDL_free(pref);
    } else {
      dir = std::filesystem::current_path() / "ridgeline-data";
      Log::error(std::string("No per-user data folder (") + SDL_GetError() + "); using " + dir.string());
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Log::error("Could not create data folder " + dir.string() + ": " + ec.message());
  return dir;
}

namespace {

pid_t readHolder(int fd) {
  char text[24] = {};
  ssize_t n = pread(fd, text, sizeof text - 1, 0);
  long pid = 0;
  if (n <= 0 || std::from_chars(text, text + n, pid).ec != std::errc() || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

void writeHolder(int fd) {
  const std::string text = std::to_string(getpid()) + "\n";
  // Only a help for the message of a refused copy: the lock itself is what counts.
  if (ftruncate(fd, 0) != 0) return;
  (void)!pwrite(fd, text.data(), text.size(), 0);
}

}  // namespace

DataDirLock DataDirLock::acquire(const std::filesystem::path& dir) {
  DataDirLock lock;
  lock.file_ = dir / "ridgeline.lock";
  // Close-on-exec: a web link opened from the game must not inherit the folder. No links
  // followed: writing the holder's id through a link would cut down the file it points to (the
  // progress store, say). Non-blocking, so a pipe of that name cannot hold the start up.
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  lock.fd_ = open(lock.file_.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  bool writable = lock.fd_ >= 0;
  // On read-only media an existing lock file can still be locked through a read-only descriptor.
  if (lock.fd_ < 0 && (errno == EROFS || errno == EACCES)) lock.fd_ = open(lock.file_.c_str(), O_RDONLY | kFlags);
  if (lock.fd_ < 0) {
    lock.problem_ = "could not open the lock file " + lock.file_.string() + ": " +
                    (errno == ELOOP ? std::string("it is a symbolic link") : std::strerror(errno));
    return lock;
  }
  struct stat info {};
  if (fstat(lock.fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    lock.problem_ = "could not use the lock file " + lock.file_.string() + ": it is not a regular file";
    lock.release();
    return lock;
  }
  // flock, not fcntl locks: those are per process, so a second lock taken in the same process
  // (the tests run the program several times in one) would silently succeed.
  if (flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      lock.state_ = State::TakenByAnother;
      lock.holder_ = readHolder(lock.fd_);
    } else {
      lock.problem_ = "could not lock " + lock.file_.string() + ": " + std::strerror(error);
    }
    lock.release();
    return lock;
  }
  lock.state_ = State::Held;
  if (writable) writeHolder(lock.fd_);
  return lock;
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : state_(other.state_),
      fd_(std::exchange(other.fd_, -1)),
      holder_(other.holder_),
      problem_(std::move(other.problem_)),
      file_(std::move(other.file_)) {
  other.state_ = State::Unavailable;
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    release();
    state_ = std::exchange(other.state_, State::Unavailable);
    fd_ = std::exchange(other.fd_, -1);
    holder_ = other.holder_;
    problem_ = std::move(other.problem_);
    file_ = std::move(other.file_);
  }
  return *this;
}

DataDirLock::~DataDirLock() { release(); }

// The lock file stays: removing it would let a third copy lock a fresh file while the second
// still waits on the old one.
void DataDirLock::release() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor drops the lock
  fd_ = -1;
}

}  // namespace host

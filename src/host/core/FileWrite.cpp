#include "host/core/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/core/FileRead.h"

namespace host {

std::string outputKindProblem(const std::string& path) {
  if (path.empty()) return "the name is empty";
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "";  // not there yet (or unreadable: the open will say)
  return S_ISREG(info.st_mode) ? "" : notRegularFileProblem(info.st_mode);
}

int openOutputFile(const std::string& path, int flags, bool followLinks, std::string& problem) {
  // Non-blocking only for the open: a pipe with no reader fails at once instead of waiting.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | flags |
                                         (followLinks ? 0 : O_NOFOLLOW),
                        0644);
  if (fd < 0) {
    const int error = errno;
    if (error == ELOOP && !followLinks) problem = "it is a symbolic link";
    else if (error == ENXIO) problem = "it is a pipe, not a regular file";
    else problem = std::strerror(error);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = notRegularFileProblem(info.st_mode);
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool ReplacingFile::open(std::string& problem) {
  if (std::string why = outputKindProblem(target_); !why.empty()) {
    problem = why;
    return false;
  }
  // mkostemp: created with O_EXCL, so an existing file or link of that name is never opened.
  std::string pattern = target_ + ".XXXXXX";
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) {
    problem = std::strerror(errno);
    return false;
  }
  temporary_ = pattern;
  struct stat old {};
  const mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 0777) : 0644;
  ::fchmod(fd_, mode);
  return true;
}

bool ReplacingFile::commit(std::string& problem) {
  if (fd_ < 0) {
    problem = "the file was not opened";
    return false;
  }
  const bool synced = ::fsync(fd_) == 0;
  const int syncError = errno;
  const bool closed = ::close(fd_) == 0;
  const int closeError = errno;
  fd_ = -1;
  if (!synced || !closed) {
    problem = std::strerror(!synced ? syncError : closeError);
    return false;
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    problem = std::strerror(errno);
    return false;
  }
  temporary_.clear();
  return true;
}

}  // namespace host

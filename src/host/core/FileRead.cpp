#include "host/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {
namespace {

std::string openProblem(int error) {
  if (error == ENOENT) return "file not found";
  return std::string("it cannot be opened (") + std::strerror(error) + ")";
}

template <class Bytes>
bool readInto(const std::string& path, std::size_t maxBytes, Bytes& out, std::string& problem) {
  out.clear();
  // Non-blocking: opening a pipe must not wait for a writer. A regular file ignores the flag.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    problem = openProblem(errno);
    return false;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    problem = openProblem(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = notRegularFileProblem(info.st_mode);
    return false;
  }
  const std::string tooLarge = "it is larger than " + byteSizeText(maxBytes);
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    problem = tooLarge;
    return false;
  }
  // The size on disk is only a hint: read until the end, and never past the cap (one byte more
  // tells a file at the cap from one beyond it).
  std::size_t have = 0;
  out.resize(static_cast<std::size_t>(info.st_size) + 1);
  for (;;) {
    if (have == out.size()) {
      if (out.size() > maxBytes) {
        out.clear();
        problem = tooLarge;
        return false;
      }
      out.resize(std::min(maxBytes + 1, std::max<std::size_t>(out.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      out.clear();
      problem = std::string("it cannot be read (") + std::strerror(error) + ")";
      return false;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > maxBytes) {
    out.clear();
    problem = tooLarge;
    return false;
  }
  out.resize(have);
  return true;
}

}  // namespace

bool readWholeFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& problem) {
  return readInto(path, maxBytes, out, problem);
}

bool readWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out, std::string& problem) {
  return readInto(path, maxBytes, out, problem);
}

std::string notRegularFileProblem(unsigned mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a pipe, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  return "it is not a regular file";
}

std::string byteSizeText(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace host

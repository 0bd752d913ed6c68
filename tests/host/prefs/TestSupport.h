#pragma once
// Small helpers for the preference store tests: a scratch folder and a forked child for the
// cases that must not touch the test process (dropped privileges, file size limits, kills).
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/Scratch.h"

namespace prefs_test {

struct TempDir : test::TempDir {
  TempDir() : test::TempDir("prefs") {}
};

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Runs `body` in a forked child; gives "" when it returned "" and exited normally, otherwise what
// went wrong, so the parent can report it with an ordinary expectation.
inline std::string runInChild(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string failure;
    try {
      failure = body();
    } catch (const std::exception& e) {
      failure = std::string("unexpected exception: ") + e.what();
    }
    if (!failure.empty() && write(fds[1], failure.data(), failure.size()) < 0) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  std::string failure;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failure += " (child did not exit cleanly)";
  return failure;
}

// Runs `body` in a forked child with a private mount namespace and a tmpfs of `size` ("256k")
// mounted on `where`, gone with the child. Gives what runInChild gives, or "skip: <why>" where the
// machine allows no mounts (no root and no user namespaces).
inline std::string runOnOwnTmpfs(const std::filesystem::path& where, const std::string& size,
                                 const std::function<std::string()>& body) {
  return runInChild([&]() -> std::string {
    auto writeProc = [](const char* file, const std::string& text) { std::ofstream(file) << text; };
    if (unshare(CLONE_NEWNS) != 0) {
      const uid_t uid = getuid();
      const gid_t gid = getgid();
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return std::string("skip: no private mount namespace here: ") + std::strerror(errno);
      writeProc("/proc/self/setgroups", "deny");
      writeProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
      writeProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("skip: cannot make the mounts private: ") + std::strerror(errno);
    if (mount("tmpfs", where.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
      return std::string("skip: cannot mount a tmpfs: ") + std::strerror(errno);
    return body();
  });
}

inline bool remountReadOnly(const std::filesystem::path& where) {
  return mount("tmpfs", where.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace prefs_test

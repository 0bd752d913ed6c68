#pragma once
// Small test helpers shared by every test program: a scratch folder removed afterwards, and the
// log captured (and kept off the terminal) for the life of a fixture.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/core/Log.h"

namespace test {

struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const std::string& label = "test") {
    std::string pattern = "/tmp/ridgeline-" + label + "-XXXXXX";
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

struct CapturedLog {
  CapturedLog() {
    host::Log::setEcho(false);
    host::Log::clearCaptured();
    host::Log::startCapture();
  }
  ~CapturedLog() {
    host::Log::stopCapture();
    host::Log::clearCaptured();
    host::Log::setEcho(true);
  }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;
};

}  // namespace test

#pragma once
// Tiny WAV files written by the tests themselves into a scratch folder, so no binaries are kept in
// the repository.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "host/audio/WavFile.h"
#include "host/core/Log.h"

namespace host::testing {

class AudioFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::startCapture();
    Log::clearCaptured();
    dir_ = std::filesystem::temp_directory_path() /
           ("rl_audio_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    Log::stopCapture();
    Log::setEcho(true);
  }
  // A quiet tone of `seconds` at `rate` Hz; low rates keep long clips small.
  std::string tone(const std::string& name, double seconds, int rate = 1000, int channels = 1) {
    auto frames = static_cast<size_t>(std::lround(seconds * rate));
    std::vector<std::int16_t> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(1000 * std::sin(0.3 * static_cast<double>(i)));
    std::string path = (dir_ / name).string();
    EXPECT_TRUE(writeWav16(path, rate, channels, samples));
    return path;
  }
  std::filesystem::path dir_;
};

}  // namespace host::testing

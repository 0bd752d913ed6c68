// The SDL_mixer backend on SDL's dummy sound driver (set for every test), and the fallback to the
// silent backend when no device opens.
#include "host/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/audio/AudioTestFiles.h"
#include "host/audio/HeadlessAudio.h"

namespace host {
namespace {

class SdlAudioTest : public testing::AudioFiles {
 protected:
  // Machines that run the tests need not have a sound card; the dummy driver needs none.
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioFiles::SetUp();
  }
};

TEST_F(SdlAudioTest, PlaysOnTheMixerWithTheSameClock) {
  std::string error;
  auto audio = SdlAudio::open({}, error);
  ASSERT_TRUE(audio) << error;
  EXPECT_EQ(audio->backendName(), "sdl");
  // A rate and channel count unlike the device's, so the clip is converted.
  AudioClipId clip = audio->loadClip(tone("blip.wav", 0.5, 16000, 1));
  ASSERT_TRUE(clip.valid());
  EXPECT_FLOAT_EQ(audio->clipLength(clip), 0.5f);

  AudioSourceId music = audio->createSource();
  audio->setClip(music, clip);
  audio->setLoop(music, true);
  audio->play(music);
  audio->setMute(music, true);
  audio->update(0.7f);
  audio->setMute(music, false);
  EXPECT_TRUE(audio->isPlaying(music));
  EXPECT_NEAR(audio->time(music), 0.2f, 1e-4f);

  // More overlapping one-shots than the mixer starts with, at several pitches.
  AudioSourceId fx = audio->createSource();
  int startChannels = audio->mixerChannels();
  for (int i = 0; i < 40; ++i) {
    audio->setPitch(fx, 0.5f + 0.25f * static_cast<float>(i % 4));
    audio->playOneShot(fx, clip, 0.3f);
  }
  EXPECT_EQ(audio->oneShotsPlaying(fx), 40);
  EXPECT_GT(audio->mixerChannels(), startChannels);
  audio->setLoop(music, false);
  audio->pause(music);
  audio->unpause(music);
  audio->stop(fx);
  EXPECT_EQ(audio->oneShotsPlaying(fx), 0);
  audio->update(1.0f);
  EXPECT_FALSE(audio->isPlaying(music));

  EXPECT_FALSE(audio->loadClip((dir_ / "missing.wav").string()).valid());
  EXPECT_EQ(Log::countContaining("missing.wav': file not found"), 1);
}

TEST_F(SdlAudioTest, FallsBackToTheSilentBackend) {
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  std::string previous = saved ? saved : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto audio = openAudio();
  if (saved)
    ::setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
  else
    ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->backendName(), "headless");
  EXPECT_EQ(Log::countContaining("audio: no sound device"), 1);

  auto silent = openAudio(true);
  EXPECT_EQ(silent->backendName(), "headless");
  auto real = openAudio();
  EXPECT_EQ(real->backendName(), "sdl");
}

}  // namespace
}  // namespace host

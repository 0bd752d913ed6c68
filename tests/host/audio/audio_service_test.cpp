// The audio service's clock and rules, through the headless backend (and a recording backend for
// what the mixer is told).
#include "host/audio/AudioService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "host/audio/AudioTestFiles.h"
#include "host/audio/HeadlessAudio.h"

namespace host {
namespace {

using Audio = testing::AudioFiles;

// A new source playing `clip` from its start.
AudioSourceId playing(AudioService& audio, AudioClipId clip) {
  AudioSourceId source = audio.createSource();
  audio.setClip(source, clip);
  audio.play(source);
  return source;
}

// Frame-sized steps, as the game loop gives them.
void step(AudioService& audio, float seconds, float dt = 0.02f) {
  for (long i = std::lround(seconds / dt); i > 0; --i) audio.update(dt);
}

TEST_F(Audio, ClipLengthsComeFromTheFiles) {
  HeadlessAudio audio;
  AudioClipId a = audio.loadClip(tone("a.wav", 1.0));
  AudioClipId b = audio.loadClip(tone("b.wav", 0.5, 22050, 2));
  EXPECT_FLOAT_EQ(audio.clipLength(a), 1.0f);
  EXPECT_FLOAT_EQ(audio.clipLength(b), 0.5f);
  EXPECT_EQ(audio.loadClip(tone("a.wav", 1.0)), a);  // the same path is loaded once
  EXPECT_EQ(audio.clipLength(AudioClipId{}), 0.0f);
}

TEST_F(Audio, MissingClipLogsOnceAndPlaysNothing) {
  HeadlessAudio audio;
  std::string missing = (dir_ / "nope.wav").string();
  AudioClipId clip = audio.loadClip(missing);
  EXPECT_FALSE(clip.valid());
  audio.loadClip(missing);
  EXPECT_EQ(Log::countContaining("audio clip '" + missing + "': file not found"), 1);
  AudioSourceId source = playing(audio, clip);
  audio.playOneShot(source, clip);
  EXPECT_FALSE(audio.isPlaying(source));
  EXPECT_EQ(audio.oneShotsPlaying(source), 0);

  // A damaged file is refused the same way, with the reason.
  std::string bad = (dir_ / "bad.wav").string();
  std::ofstream(bad) << "RIFF....WAVEjunk";
  EXPECT_FALSE(audio.loadClip(bad).valid());
  EXPECT_EQ(Log::countContaining("audio clip '" + bad + "': no format chunk"), 1);
}

TEST_F(Audio, PlayingToTheEndAndLooping) {
  HeadlessAudio audio;
  AudioClipId clip = audio.loadClip(tone("one.wav", 1.0));
  AudioSourceId source = playing(audio, clip);
  step(audio, 0.6f);
  EXPECT_NEAR(audio.time(source), 0.6f, 1e-4f);
  step(audio, 0.5f);
  EXPECT_FALSE(audio.isPlaying(source));
  EXPECT_EQ(audio.time(source), 0.0f);

  audio.setLoop(source, true);
  audio.play(source);
  audio.update(0.7f);
  audio.update(0.7f);
  EXPECT_TRUE(audio.isPlaying(source));
  EXPECT_NEAR(audio.time(source), 0.4f, 1e-4f);
  audio.update(3.25f);  // several passes in one step
  EXPECT_NEAR(audio.time(source), 0.65f, 1e-4f);

  // Looping switched off plays out the current pass; switched on again it wraps.
  audio.setLoop(source, false);
  audio.update(0.3f);
  EXPECT_TRUE(audio.isPlaying(source));
  audio.setLoop(source, true);
  audio.update(0.1f);
  EXPECT_NEAR(audio.time(source), 0.05f, 1e-4f);
  audio.setLoop(source, false);
  audio.update(1.0f);
  EXPECT_FALSE(audio.isPlaying(source));
}

// The music channel's pause: muted for 10 s, it comes back 10 s further on.
TEST_F(Audio, MutedSourceKeepsRunning) {
  HeadlessAudio audio;
  AudioSourceId music = audio.createSource();
  audio.setClip(music, audio.loadClip(tone("music.wav", 30.0)));
  audio.setLoop(music, true);
  audio.play(music);
  step(audio, 2.0f);
  audio.setMute(music, true);
  step(audio, 10.0f);
  EXPECT_TRUE(audio.isPlaying(music));
  audio.setMute(music, false);
  EXPECT_NEAR(audio.time(music), 12.0f, 1e-3f);
  step(audio, 20.0f);  // and it wraps while muted or not
  EXPECT_NEAR(audio.time(music), 2.0f, 1e-3f);
}

TEST_F(Audio, OneShotsOverlapAndEndByThemselves) {
  HeadlessAudio audio;
  AudioClipId shortClip = audio.loadClip(tone("short.wav", 0.2));
  AudioClipId longClip = audio.loadClip(tone("long.wav", 0.5));
  AudioSourceId fx = audio.createSource();
  for (int i = 0; i < 5; ++i) audio.playOneShot(fx, shortClip, 0.5f);
  audio.playOneShot(fx, longClip);
  EXPECT_EQ(audio.oneShotsPlaying(fx), 6);
  EXPECT_FALSE(audio.isPlaying(fx));  // one-shots are not the source's own clip
  step(audio, 0.3f);
  EXPECT_EQ(audio.oneShotsPlaying(fx), 1);
  step(audio, 0.3f);
  EXPECT_EQ(audio.oneShotsPlaying(fx), 0);

  // stop() cuts them, and a second source's sounds are its own.
  AudioSourceId other = audio.createSource();
  audio.playOneShot(fx, longClip);
  audio.playOneShot(other, longClip);
  audio.stop(fx);
  EXPECT_EQ(audio.oneShotsPlaying(fx), 0);
  EXPECT_EQ(audio.oneShotsPlaying(other), 1);
}

TEST_F(Audio, PitchIsTakenWhenASoundStarts) {
  HeadlessAudio audio;
  AudioSourceId source = audio.createSource();
  audio.setClip(source, audio.loadClip(tone("c.wav", 2.0)));
  audio.setPitch(source, 2.0f);
  audio.play(source);
  audio.update(0.25f);
  EXPECT_NEAR(audio.time(source), 0.5f, 1e-4f);
  audio.setPitch(source, 1.0f);  // applies from the next play
  audio.update(0.25f);
  EXPECT_NEAR(audio.time(source), 1.0f, 1e-4f);
  audio.setPitch(source, 50.0f);
  EXPECT_EQ(audio.pitch(source), AudioService::kMaxPitch);
  audio.setPitch(source, 1.234f);
  EXPECT_FLOAT_EQ(audio.pitch(source), 1.23f);
}

TEST_F(Audio, PauseHoldsThePosition) {
  HeadlessAudio audio;
  AudioClipId clip = audio.loadClip(tone("c.wav", 2.0));
  AudioSourceId source = playing(audio, clip);
  audio.update(0.5f);
  audio.pause(source);
  audio.playOneShot(source, clip);  // dropped while paused
  audio.update(1.0f);
  EXPECT_FALSE(audio.isPlaying(source));
  EXPECT_EQ(audio.oneShotsPlaying(source), 0);
  EXPECT_NEAR(audio.time(source), 0.5f, 1e-4f);
  audio.unpause(source);
  audio.update(0.5f);
  EXPECT_NEAR(audio.time(source), 1.0f, 1e-4f);
  audio.play(source);  // play starts over
  EXPECT_EQ(audio.time(source), 0.0f);
}

TEST_F(Audio, ChangingTheClipStopsAndDestroyedSourcesAreGone) {
  HeadlessAudio audio;
  AudioClipId a = audio.loadClip(tone("a.wav", 1.0));
  AudioClipId b = audio.loadClip(tone("b.wav", 1.0));
  AudioSourceId source = playing(audio, a);
  audio.setClip(source, a);  // the same clip: goes on
  EXPECT_TRUE(audio.isPlaying(source));
  audio.setClip(source, b);
  EXPECT_FALSE(audio.isPlaying(source));

  audio.play(source);
  audio.playOneShot(source, a);
  audio.destroySource(source);
  EXPECT_FALSE(audio.exists(source));
  AudioSourceId reused = audio.createSource();  // takes the freed slot
  EXPECT_EQ(reused.slot, source.slot);
  audio.setVolume(source, 0.2f);  // the old id no longer reaches anything
  audio.play(source);
  EXPECT_EQ(audio.volume(reused), 1.0f);
  EXPECT_FALSE(audio.isPlaying(reused));
  EXPECT_EQ(audio.oneShotsPlaying(reused), 0);
}

// What a mixer backend is told: gains follow master, volume, scale and mute, also for sounds that
// are already playing.
class RecordingAudio final : public AudioService {
 public:
  std::string_view backendName() const override { return "recording"; }
  std::map<int, float> gains;  // by voice, while it plays
  int stops = 0, endings = 0;

 protected:
  void voiceStarted(int voice, float gain) override { gains[voice] = gain; }
  void voiceGainChanged(int voice, float gain) override { gains[voice] = gain; }
  void voiceStopped(int voice, bool reachedEnd) override {
    gains.erase(voice);
    (reachedEnd ? endings : stops)++;
  }
};

TEST_F(Audio, GainsReachTheBackend) {
  RecordingAudio audio;
  AudioClipId clip = audio.loadClip(tone("c.wav", 1.0));
  AudioSourceId fx = audio.createSource();
  audio.setMasterVolume(0.5f);
  audio.setVolume(fx, 0.8f);
  audio.playOneShot(fx, clip, 0.5f);
  audio.playOneShot(fx, clip, 4.0f);  // capped at full gain
  ASSERT_EQ(audio.gains.size(), 2u);
  EXPECT_FLOAT_EQ(audio.gains.begin()->second, 0.2f);
  EXPECT_FLOAT_EQ(audio.gains.rbegin()->second, 1.0f);
  audio.setMute(fx, true);
  for (auto& [voice, gain] : audio.gains) EXPECT_EQ(gain, 0.0f) << voice;
  audio.setMute(fx, false);
  audio.setVolume(fx, 0.0f);  // the effects switch turned off silences what already plays
  for (auto& [voice, gain] : audio.gains) EXPECT_EQ(gain, 0.0f) << voice;
  audio.setVolume(fx, 2.0f);
  EXPECT_EQ(audio.volume(fx), 1.0f);
  EXPECT_FLOAT_EQ(audio.gains.begin()->second, 0.25f);
  audio.update(1.5f);
  EXPECT_EQ(audio.endings, 2);
  EXPECT_EQ(audio.stops, 0);
  EXPECT_TRUE(audio.gains.empty());
}

}  // namespace
}  // namespace host

// The sound manager's two channels and the level objects with their own loops.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "flow/FlowWorld.h"
#include "flow/GameManager.h"
#include "flow/LevelSounds.h"
#include "flow/SoundManager.h"
#include "host/audio/AudioService.h"
#include "host/audio/WavFile.h"
#include "host/components/Audio.h"
#include "host/components/Physics2D.h"

#include "player/Player.h"

namespace {

// The clock-only audio service that also remembers the gain of every sound it starts.
class RecordingAudio final : public host::AudioService {
 public:
  std::string_view backendName() const override { return "recording"; }
  // One entry for each started voice, in order. A voice started at gain 0 is recorded too, which
  // lets tests tell a muted sound from one that was never started.
  std::vector<float> startedGains;

 protected:
  void voiceStarted(int, float gain) override { startedGains.push_back(gain); }
};

// A silent WAV of `seconds`, written once per test program.
std::string silentClip(const std::string& name, float seconds) {
  // The process id in the name keeps test programs running at the same time from sharing or
  // deleting each other's clips.
  const auto path = std::filesystem::temp_directory_path() /
                    ("ridgeline_flow_" + std::to_string(::getpid()) + "_" + name + ".wav");
  // Removed when the test program ends.
  static struct Cleanup {
    std::vector<std::filesystem::path> files;
    // Runs at program exit as the destructor of a function-local static. The error_code overload
    // is used so that a file that cannot be removed does not throw out of a destructor.
    ~Cleanup() {
      std::error_code ignored;
      for (const auto& f : files) std::filesystem::remove(f, ignored);
    }
  } cleanup;
  // Each fixture asks for the same three names, so later calls end here and a path is listed for
  // removal once. A name stands for one length: asking again with other seconds returns the first
  // file.
  if (std::filesystem::exists(path)) return path.string();
  cleanup.files.push_back(path);
  const int rate = 8000;
  // The sample count is seconds times rate, so the 0.2 second blip has 1600 zero samples.
  std::vector<std::int16_t> samples(static_cast<size_t>(seconds * rate), 0);
  host::writeWav16(path.string(), rate, 1, samples);
  return path.string();
}

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    auto service = std::make_unique<RecordingAudio>();
    // The raw pointer is taken before ownership moves into the audio module, because the
    // unique_ptr is empty afterwards. It stays usable as long as the world keeps that module.
    audio = service.get();
    world.addModule<host::AudioModule>(std::move(service));
    sound = world.create("SoundManager")->addComponent<SoundManager>();
    // The music clips last 30 seconds, longer than any stretch the tests play, so a position read
    // later is not changed by the clip ending or looping.
    music = host::AudioClip{silentClip("music", 30)};
    other = host::AudioClip{silentClip("other", 30)};
    blip = host::AudioClip{silentClip("blip", 0.2f)};
  }

  test::FlowWorld world;
  RecordingAudio* audio = nullptr;
  SoundManager* sound = nullptr;
  host::AudioClip music, other, blip;
};

// No step is needed first: the manager has both channels as soon as the component is added.
TEST_F(SoundTest, ChannelsStartLoopingMusicAtHalfVolumeAndFullEffects) {
  ASSERT_TRUE(sound->musicAudio && sound->soundFx);
  EXPECT_TRUE(sound->musicAudio->loop);
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.5f);
  EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 1.0f);
}

TEST_F(SoundTest, MusicKeepsTheChannelVolumeWhateverThePlayVolume) {
  // The 0.2 leaves no trace in the result: both the channel volume and the gain the voice starts
  // with stay 0.5.
  SoundManager::PlayMusic(music, 0.2);
  EXPECT_TRUE(sound->musicAudio->isPlaying());
  EXPECT_EQ(sound->musicAudio->clip.path, music.path);
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.5f);
  ASSERT_EQ(audio->startedGains.size(), 1u);
  EXPECT_FLOAT_EQ(audio->startedGains[0], 0.5f);
}

// Muting silences the music without stopping its clock: 1 second heard plus 10 muted gives
// position 11. A real pause would resume at 1.
TEST_F(SoundTest, MutedMusicRunsOnAndResumesFurtherOn) {
  SoundManager::PlayMusic(music, true);
  world.stepSeconds(1);
  sound->PauseMusic(true);
  world.stepSeconds(10);
  EXPECT_TRUE(sound->musicAudio->isPlaying());
  sound->PauseMusic(false);
  EXPECT_NEAR(sound->musicAudio->time(), 11.0f, 0.05f);
}

// The gain is the play volume scaled by the effects volume: 0.3 at full volume gives 0.3. Switched
// off, the effect still starts a voice but at gain 0, hence two entries.
TEST_F(SoundTest, EffectsPlayAtTheEffectsVolumeAndFallSilentWhenSwitchedOff) {
  SoundManager::PlaySfx(blip, 0.3f);
  SoundManager::SoundVolume(0);
  SoundManager::PlaySfx(blip);
  ASSERT_EQ(audio->startedGains.size(), 2u);
  EXPECT_FLOAT_EQ(audio->startedGains[0], 0.3f);
  EXPECT_FLOAT_EQ(audio->startedGains[1], 0.0f);
}

TEST_F(SoundTest, MissingClipsAndEmptyListsPlayNothing) {
  SoundManager::PlaySfx(host::AudioClip{});
  SoundManager::PlaySfx(std::vector<host::AudioClip>{});
  SoundManager::PlayMusic(host::AudioClip{}, true);
  SoundManager::Click();  // no click clip in this scene
  EXPECT_TRUE(audio->startedGains.empty());
  EXPECT_FALSE(sound->musicAudio->isPlaying());

  // A list means one clip picked from it, not all of them, so two entries start a single voice.
  SoundManager::PlaySfx(std::vector<host::AudioClip>{blip, blip});
  EXPECT_EQ(audio->startedGains.size(), 1u);
}

TEST_F(SoundTest, WithoutSoundManagerEveryPlayIsANoOp) {
  world.engine().destroy(sound->gameObject());
  // The step lets the destruction finish, after which Instance tests false and the static calls
  // have no manager to work with.
  world.step(1);
  ASSERT_FALSE(SoundManager::Instance);
  SoundManager::PlaySfx(blip);
  SoundManager::PlaySfx(std::vector<host::AudioClip>{blip});
  SoundManager::PlayMusic(music, true);
  SoundManager::PlayGameMusic();
  SoundManager::ResetMusic();
  // Without a manager the volume reads as 0, not as the usual 0.5.
  EXPECT_EQ(SoundManager::MusicVolume(), 0.0f);
  EXPECT_TRUE(audio->startedGains.empty());
}

TEST_F(SoundTest, ResetMusicStartsTheClipAgain) {
  SoundManager::PlayMusic(music, true);
  world.stepSeconds(3);
  SoundManager::ResetMusic();
  EXPECT_TRUE(sound->musicAudio->isPlaying());
  EXPECT_NEAR(sound->musicAudio->time(), 0.0f, 0.02f);
}

// An object the zones and loops take for the player.
host::GameObject* makePlayerObject(test::FlowWorld& world, host::Vec3 at) {
  host::GameObject* o = world.create("Player");
  o->setTag("Player");
  o->addComponent<Player>();
  o->addComponent<host::BoxCollider2D>();
  o->transform().setPosition(at);
  return o;
}

// The trigger handler is called directly, so the test needs neither physics nor overlapping
// colliders.
TEST_F(SoundTest, MusicZoneSwitchesTheMusicOnlyTheFirstTime) {
  auto* zone = world.create("Zone")->addComponent<ChangeGameMusic>();
  zone->gameMusic = other;
  host::GameObject* player = makePlayerObject(world, {});
  auto* body = player->getComponent<host::BoxCollider2D>();
  host::GameObject* crate = world.create("Crate");
  auto* crateBody = crate->addComponent<host::BoxCollider2D>();

  SoundManager::PlayMusic(music, false);
  // The crate must not use up the zone's single switch either: the player's entry right after it
  // still works.
  zone->OnTriggerEnter2D(crateBody);  // not the player
  EXPECT_EQ(sound->musicAudio->clip.path, music.path);
  zone->OnTriggerEnter2D(body);
  EXPECT_EQ(sound->musicAudio->clip.path, other.path);
  // The music before was started without looping, so the zone itself must have turned the loop on.
  EXPECT_TRUE(sound->musicAudio->loop);
  EXPECT_TRUE(zone->isWorked);

  SoundManager::PlayMusic(music, false);
  zone->OnTriggerEnter2D(body);
  EXPECT_EQ(sound->musicAudio->clip.path, music.path);
}

TEST_F(SoundTest, PositionalLoopPlaysItsClipOnTheObjectsSource) {
  host::GameObject* o = world.create("Waterfall");
  auto* source = o->addComponent<host::AudioSource>();
  auto* loop = o->addComponent<Sound3DObject>();
  // The clip is set before the step because the object starts its loop when it starts.
  loop->loop3DSound = music;
  world.step(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip.path, music.path);
}

class LoopSoundTest : public SoundTest {
 protected:
  LoopSoundTest() {
    gm = world.create("GameManager")->addComponent<GameManager>();
    player = makePlayerObject(world, {0, 0, 0});
    // The player is assigned by hand, since this small scene has no level map to bring one.
    gm->Player = player->getComponent<Player>();
  }
  GameManager* gm = nullptr;
  host::GameObject* player = nullptr;
};

TEST_F(LoopSoundTest, MovingLoopSoundsOnlyWhileMovingNearThePlayer) {
  host::GameObject* saw = world.create("Saw");
  saw->transform().setPosition({2, 0, 0});
  auto* helper = saw->addComponent<PlaySoundWhenObjMovingHelper>();
  helper->movingSound = music;
  // The helper's source exists only after the helper has started, so soundScr cannot be read
  // before this step.
  world.step(1);
  ASSERT_TRUE(helper->soundScr);
  world.stepSeconds(0.5f);
  EXPECT_EQ(helper->soundScr->volume, 0.0f);  // standing still beside the player

  SoundManager::SoundVolume(0);  // the effects switch does not reach the loop
  // The saw has to move between steps to count as moving. Twelve moves of 0.01 add up to 0.12, so
  // it stays about 2 units from the player.
  for (int i = 0; i < 12; ++i) {
    saw->transform().translate({0.01f, 0, 0});
    world.step(1);
  }
  EXPECT_FLOAT_EQ(helper->soundScr->volume, 0.6f);

  saw->transform().setPosition({20, 0, 0});  // far away, still moving
  world.stepSeconds(0.2f);
  EXPECT_EQ(helper->soundScr->volume, 0.0f);
}

// Distance alone decides here, as the torch never moves. At 5 units the loop plays at 0.6; moving
// the player to -2 makes it 7 and silences it.
TEST_F(LoopSoundTest, RangeLoopFollowsThePlayersDistance) {
  host::GameObject* torch = world.create("Torch");
  torch->transform().setPosition({5, 0, 0});
  auto* helper = torch->addComponent<PlaySoundWhenPlayerInRange>();
  helper->movingSound = music;
  world.step(1);
  EXPECT_FLOAT_EQ(helper->soundScr->volume, 0.6f);
  player->transform().setPosition({-2, 0, 0});
  world.stepSeconds(0.2f);
  EXPECT_EQ(helper->soundScr->volume, 0.0f);
}

}  // namespace

// Per-frame cost of the animation and audio services, and the heap allocations they make once
// running (which must be none). Each benchmark reports its share of a 60 fps frame in percent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "host/anim/Animator.h"
#include "host/audio/HeadlessAudio.h"
#include "host/audio/WavFile.h"

namespace {

// Total of operator new calls so far. It is not set back between benchmarks, so each one notes the
// value before its timed loop and report() takes the difference. Relaxed order is enough, as only
// the sum matters.
std::atomic<long> gAllocations{0};

}  // namespace

// Not inlined, so the compiler does not pair our malloc/free with new/delete and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
  // Counted before malloc is tried, so a request that fails is counted too.
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for exhausted memory and throw; asking for one
  // byte keeps a zero-size new valid.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Must be free, to match the malloc above. The array forms need no replacement: the library's own
// ones forward to these, so arrays are counted as well.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Serves both as the time step handed to the services and as the budget that frame_pct is measured
// against.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Speeds of 0 and 3 fall on either side of the 0.1 threshold, so they switch between idle and run;
// exactly 0.1 meets neither condition. The run clip adds part poses and events to its three
// pictures, and the trigger can start a jump from any state.
const char* kController = R"({
  "name": "bench",
  "parameters": [
    {"name": "speed", "type": "float"}, {"name": "height_speed", "type": "float"},
    {"name": "isGrounded", "type": "bool", "default": true}, {"name": "isWall", "type": "bool"},
    {"name": "doubleJump", "type": "trigger"}
  ],
  "clips": [
    {"name": "idle", "fps": 10, "frames": ["i0.svg", "i1.svg", "i2.svg", "i3.svg"],
     "events": [{"frame": 0, "op": "Blink"}]},
    {"name": "run", "fps": 12, "frames": [
      {"picture": "r0.svg", "parts": {"armL": {"rotation": -30}, "armR": {"rotation": 30}, "head": {"position": [0, 1]}}},
      {"picture": "r1.svg", "parts": {"armL": {"rotation": 30}, "armR": {"rotation": -30}, "head": {"position": [0, 1.1]}}},
      {"picture": "r2.svg", "parts": {"armL": {"rotation": -30}, "armR": {"rotation": 30}, "head": {"position": [0, 1]}}}],
     "events": [{"frame": 0, "op": "Step", "arg": 0.5}, {"frame": 2, "op": "Step", "arg": 0.5}]},
    {"name": "jump", "fps": 10, "loop": false, "frames": ["j0.svg", "j1.svg"]}
  ],
  "states": [{"name": "idle", "clip": "idle"}, {"name": "run", "clip": "run"}, {"name": "jump", "clip": "jump"}],
  "defaultState": "idle",
  "transitions": [
    {"from": "idle", "to": "run", "conditions": [{"param": "speed", "op": "greater", "value": 0.1}]},
    {"from": "run", "to": "idle", "conditions": [{"param": "speed", "op": "less", "value": 0.1}]},
    {"from": "any", "to": "jump", "conditions": [{"param": "doubleJump"}]},
    {"from": "jump", "to": "idle", "exitTime": 1}
  ]
})";

// Gives fired events a receiver that allocates nothing itself, so the allocation count stays that
// of the animators.
struct CountingSink : host::AnimationEventSink {
  long events = 0;
  void onAnimationEvent(std::string_view, const host::AnimEventArg&) override { ++events; }
};

using Clock = std::chrono::steady_clock;

// Call it straight after the timed loop: the clock and the allocation counter are read in here, so
// work done in between would be charged to the frames.
void report(benchmark::State& state, long allocationsBefore, Clock::time_point start) {
  // At least 1, so a run without iterations does not divide by zero.
  double iterations = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  // Wall time since `start`. For example, 600 iterations in 0.01 s are about 16.7 us each, which
  // is 0.1 percent of a 16.7 ms frame.
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The right side of an assignment is evaluated first, so the counter is read before the new map
  // entry can allocate.
  state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - allocationsBefore) / iterations;
  // How much of a 60 fps frame one iteration takes, in percent.
  state.counters["frame_pct"] = 100.0 * seconds / iterations / kFrameSeconds;
}

// A level's worth of animated objects, their parameters set by id, as the game does every frame.
void BM_AnimatorsFrame(benchmark::State& state) {
  auto controller = host::AnimatorController::fromJsonText(kController, "bench.json", "");
  const int count = static_cast<int>(state.range(0));
  // All animators are copies of one built on the same controller, which is why the ids looked up
  // on the first one below serve for all.
  std::vector<host::Animator> animators(static_cast<size_t>(count), host::Animator(controller));
  CountingSink sink;
  for (auto& a : animators) a.setEventSink(&sink);
  // Looked up once before the loop, so that the timed frames contain no search by name.
  const int speed = animators[0].parameterId("speed");
  const int height = animators[0].parameterId("height_speed");
  const int grounded = animators[0].parameterId("isGrounded");
  const int jump = animators[0].parameterId("doubleJump");
  long frame = 0;
  for (auto& a : animators) a.update(static_cast<float>(kFrameSeconds));  // warm-up
  long before = gAllocations.load();
  auto start = Clock::now();
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < count; ++i) {
      host::Animator& a = animators[static_cast<size_t>(i)];
      // Integer division makes the value flip once every 60 frames, and adding i puts neighbours
      // in opposite phases. At frame 60, animator 0 gets 3 (1 % 2) and animator 1 gets 0 (2 % 2),
      // so about half run while the others idle.
      a.setFloat(speed, (frame / 60 + i) % 2 ? 3.0f : 0.0f);
      a.setFloat(height, 0.0f);
      a.setBool(grounded, true);
      // Each animator jumps every 90 frames, staggered by index: number 1 at frame 89, number 0 at
      // frame 90. With 100 animators one or two are triggered per frame, never all together.
      if ((frame + i) % 90 == 0) a.setTrigger(jump);
      a.update(static_cast<float>(kFrameSeconds));
    }
    // Makes the compiler assume the animators are read, so their updates cannot be dropped.
    benchmark::DoNotOptimize(animators.data());
  }
  report(state, before, start);
}
// An iteration updates all the animators, so frame_pct for 100 is the cost of the whole group.
BENCHMARK(BM_AnimatorsFrame)->Arg(1)->Arg(100);

// The same parameters set by name (no temporary strings may be made).
void BM_AnimatorSetByName(benchmark::State& state) {
  auto controller = host::AnimatorController::fromJsonText(kController, "bench.json", "");
  host::Animator a(controller);
  long before = gAllocations.load();
  auto start = Clock::now();
  for (auto _ : state) {
    // Constant and above 0.1, so the animator moves to run and is not sent back to idle.
    a.setFloat("speed", 3.0f);
    a.setFloat("height_speed", -1.0f);
    a.setBool("isGrounded", true);
    a.setBool("isWall", false);
    a.update(static_cast<float>(kFrameSeconds));
  }
  report(state, before, start);
}
BENCHMARK(BM_AnimatorSetByName);

// Effects played as one-shots on one source while music loops on another, clocked each frame.
void BM_AudioFrame(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path();
  std::string fxPath = (dir / "rl_bench_fx.wav").string();
  std::string musicPath = (dir / "rl_bench_music.wav").string();
  host::writeWav16(fxPath, 8000, 1, std::vector<std::int16_t>(800, 100));      // 0.1 s
  host::writeWav16(musicPath, 8000, 1, std::vector<std::int16_t>(80000, 100));  // 10 s
  host::HeadlessAudio audio;
  host::AudioClipId fx = audio.loadClip(fxPath);
  host::AudioSourceId fxSource = audio.createSource();
  host::AudioSourceId music = audio.createSource();
  audio.setClip(music, audio.loadClip(musicPath));
  audio.setLoop(music, true);
  audio.play(music);
  const int perFrame = static_cast<int>(state.range(0));
  // One second, ten times the length of an effect. An effect lasts 6 frames, so at 8 per frame
  // about 48 overlap, and by the end of this loop as many end as begin.
  for (int i = 0; i < 60; ++i) {  // fill the voice pool to its steady size
    for (int k = 0; k < perFrame; ++k) audio.playOneShot(fxSource, fx, 0.5f);
    audio.update(static_cast<float>(kFrameSeconds));
  }
  long before = gAllocations.load();
  auto start = Clock::now();
  for (auto _ : state) {
    for (int k = 0; k < perFrame; ++k) audio.playOneShot(fxSource, fx, 0.5f);
    audio.update(static_cast<float>(kFrameSeconds));
  }
  report(state, before, start);
  // Removed only after report(), so the file work is neither timed nor counted.
  std::filesystem::remove(fxPath);
  std::filesystem::remove(musicPath);
}
BENCHMARK(BM_AudioFrame)->Arg(1)->Arg(8);

}  // namespace

BENCHMARK_MAIN();

/*
 * Checks when a component's coroutines resume: after scaled or real seconds, in the next frame,
 * once a condition holds, at the end of a frame, or after a nested coroutine. Sequencer's
 * coroutines add marks to one shared list as they pass each point, and the tests read its order
 * and length between steps. Stopping the coroutines or deactivating their owner must leave the
 * list as it is.
 */
#include <gtest/gtest.h>

#include "host/core/Coroutine.h"
#include "host/core/Engine.h"
#include "support/TestWorld.h"

using namespace host;

namespace {
struct Sequencer : Component {
  std::vector<std::string> marks;
  bool flag = false;

  Coroutine Scaled() {
    marks.push_back("start");
    co_await WaitForSeconds{1.0f};
    marks.push_back("scaled");
  }
  Coroutine Real() {
    co_await WaitForRealSeconds{1.0f};
    marks.push_back("real");
  }
  Coroutine Frames() {
    co_await NextFrame{};
    // The frame number is part of the mark, so a test can tell in which frame the wait ended.
    marks.push_back("frame" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    marks.push_back("frame" + std::to_string(Time::frameCount()));
  }
  Coroutine Condition() {
    // The lambda holds this, so it reads the flag as it is at the time of the call, not as it was
    // at the start.
    co_await WaitUntil{[this] { return flag; }};
    marks.push_back("condition");
  }
  Coroutine EndOfFrame() {
    co_await WaitEndOfFrame{};
    marks.push_back("end" + std::to_string(Time::frameCount()));
  }
  Coroutine Inner() {
    co_await WaitForSeconds{0.5f};
    marks.push_back("inner");
  }
  Coroutine Outer() {
    // Outer goes on only after Inner has run to its end, so "inner" is marked before "outer".
    co_await Inner();
    marks.push_back("outer");
  }
  Coroutine Forever() {
    // Has no end of its own, so it ticks until something outside stops it.
    for (;;) {
      co_await NextFrame{};
      marks.push_back("tick");
    }
  }
};
}  // namespace

class Coroutines : public ::testing::Test {
 protected:
  test::TestWorld world;
  // Relies on world being declared first, since the object is created in it.
  Sequencer* seq = world.create("s")->addComponent<Sequencer>();
};

TEST_F(Coroutines, StartsAtOnceAndWaitsScaledSeconds) {
  seq->startCoroutine(seq->Scaled());
  // No step has run yet: the code up to the first wait is done by the time startCoroutine returns.
  EXPECT_EQ(seq->marks, std::vector<std::string>{"start"});
  world.stepSeconds(0.9f);
  EXPECT_EQ(seq->marks.size(), 1u);
  // Brings the total to 1.1 seconds, past the wait of 1 second.
  world.stepSeconds(0.2f);
  EXPECT_EQ(seq->marks.back(), "scaled");
}

TEST_F(Coroutines, TimeScaleZeroStopsScaledWaitsButNotRealOnes) {
  seq->startCoroutine(seq->Scaled());
  seq->startCoroutine(seq->Real());
  Time::setTimeScale(0);
  world.stepSeconds(2.0f);
  EXPECT_EQ(seq->marks, (std::vector<std::string>{"start", "real"}));
  Time::setTimeScale(1);
  // No scaled time passed while the scale was 0, so the whole second is still to be waited for.
  world.stepSeconds(1.1f);
  EXPECT_EQ(seq->marks.back(), "scaled");
}

TEST_F(Coroutines, FramesConditionsEndOfFrameAndNesting) {
  world.step(1);
  long f = Time::frameCount();
  seq->startCoroutine(seq->Frames());
  seq->startCoroutine(seq->Condition());
  seq->startCoroutine(seq->EndOfFrame());
  seq->startCoroutine(seq->Outer());
  world.step(2);
  // Started between frames: the frame wait resumes in the next frame, before that frame ends.
  EXPECT_EQ(seq->marks[0], "frame" + std::to_string(f + 1));
  EXPECT_EQ(seq->marks[1], "end" + std::to_string(f + 1));
  // Nothing may be marked in between: the flag is still false and Inner's half second is not over.
  EXPECT_EQ(seq->marks[2], "frame" + std::to_string(f + 2));
  seq->flag = true;
  world.stepSeconds(0.6f);
  auto has = [&](const char* m) { return std::find(seq->marks.begin(), seq->marks.end(), m) != seq->marks.end(); };
  EXPECT_TRUE(has("condition"));
  ASSERT_TRUE(has("inner") && has("outer"));
  EXPECT_LT(std::find(seq->marks.begin(), seq->marks.end(), "inner"),
            std::find(seq->marks.begin(), seq->marks.end(), "outer"));
}

TEST_F(Coroutines, StopOneStopAllAndDeactivation) {
  CoroutineHandle a = seq->startCoroutine(seq->Forever());
  world.step(2);
  seq->stopCoroutine(a);
  // Counted after the stop, so a single further tick would show.
  size_t ticks = seq->marks.size();
  world.step(2);
  EXPECT_EQ(seq->marks.size(), ticks);

  seq->startCoroutine(seq->Forever());
  seq->startCoroutine(seq->Scaled());
  seq->stopAllCoroutines();
  ticks = seq->marks.size();
  world.step(3);
  EXPECT_EQ(seq->marks.size(), ticks);

  seq->startCoroutine(seq->Forever());
  seq->gameObject()->setActive(false);
  ticks = seq->marks.size();
  world.step(3);
  EXPECT_EQ(seq->marks.size(), ticks);
  // Cannot start on an inactive object.
  EXPECT_FALSE(seq->startCoroutine(seq->Forever()));
}

TEST_F(Coroutines, DestroyingTheOwnerEndsItsSequences) {
  seq->startCoroutine(seq->Forever());
  // Destruction is deferred, so the owner goes away during the steps below while Forever is
  // waiting for its next frame.
  world.engine().destroy(seq->gameObject());
  world.step(3);  // must not touch the freed component
  SUCCEED();
}

// Animator runtime: transitions, triggers, exit times, any-state, events, poses, unknown names.
#include "host/anim/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/core/Log.h"

namespace host {
namespace {

struct RecordingSink : AnimationEventSink {
  std::vector<std::pair<std::string, AnimEventArg>> events;
  void onAnimationEvent(std::string_view op, const AnimEventArg& arg) override { events.emplace_back(std::string(op), arg); }
  std::vector<std::string> ops() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.first);
    return out;
  }
};

std::shared_ptr<const AnimatorController> parse(const std::string& json) {
  auto c = AnimatorController::fromJsonText(json, "test.json", "");
  EXPECT_TRUE(c->ok()) << (c->loadErrors().empty() ? "" : c->loadErrors().front());
  return c;
}

// A player-like controller: 10 fps clips, so frame k starts at k * 0.1 s.
const char* kPlayer = R"({
  "name": "player",
  "parameters": [
    {"name": "speed", "type": "float"},
    {"name": "isGrounded", "type": "bool", "default": true},
    {"name": "combo_", "type": "int"},
    {"name": "hurt", "type": "trigger"},
    {"name": "attack", "type": "trigger"},
    {"name": "runSpeed", "type": "float", "default": 1}
  ],
  "clips": [
    {"name": "idle", "fps": 10, "frames": ["idle0.svg", "idle1.svg", "idle2.svg", "idle3.svg"]},
    {"name": "run", "fps": 10, "frames": ["run0.svg", "run1.svg"],
     "events": [{"frame": 0, "op": "Step", "arg": 1}, {"frame": 1, "op": "Step", "arg": 2}]},
    {"name": "attack", "fps": 10, "loop": false, "frames": ["a0.svg", "a1.svg", "a2.svg", "a3.svg", "a4.svg"],
     "events": [{"frame": 3, "op": "ComboEnd"}, {"frame": 1, "op": "Check4Hit", "arg": 0.5},
                {"frame": 2, "op": "PlaySoundAttack", "arg": "slash"}]},
    {"name": "hurt", "fps": 10, "loop": false, "frames": ["h0.svg", "h1.svg"]}
  ],
  "states": [
    {"name": "idle", "clip": "idle"},
    {"name": "run", "clip": "run", "speedParameter": "runSpeed"},
    {"name": "attack", "clip": "attack"},
    {"name": "hurt", "clip": "hurt"}
  ],
  "defaultState": "idle",
  "transitions": [
    {"from": "any", "to": "hurt", "conditions": [{"param": "hurt"}]},
    {"from": "idle", "to": "run", "conditions": [{"param": "speed", "op": "greater", "value": 0.1},
                                                 {"param": "isGrounded", "op": "true"}]},
    {"from": "run", "to": "idle", "conditions": [{"param": "speed", "op": "less", "value": 0.1}]},
    {"from": "idle", "to": "attack", "conditions": [{"param": "attack"}]},
    {"from": "attack", "to": "idle", "exitTime": 1}
  ]
})";

TEST(Animator, StartsInTheDefaultStateWithDefaultValues) {
  Animator a(parse(kPlayer));
  EXPECT_EQ(a.currentStateName(), "idle");
  EXPECT_TRUE(a.getBool("isGrounded"));
  EXPECT_EQ(a.currentPicture(), "idle0.svg");
  a.update(0.25f);
  EXPECT_EQ(a.currentFrame(), 2);
  EXPECT_EQ(a.currentPicture(), "idle2.svg");
  EXPECT_NEAR(a.normalizedTime(), 0.625f, 1e-5f);
}

// Every condition operator, on both sides of its threshold.
TEST(Animator, ConditionOperators) {
  struct Case {
    const char* type;
    const char* op;
    const char* threshold;  // JSON, or "" for none
    const char* value;      // what the test sets
    bool fires;
  };
  const Case cases[] = {
      {"float", "greater", "0.5", "0.6", true},  {"float", "greater", "0.5", "0.5", false},
      {"float", "less", "0.5", "0.4", true},     {"float", "less", "0.5", "0.5", false},
      {"int", "equals", "2", "2", true},         {"int", "equals", "2", "3", false},
      {"int", "notEquals", "2", "3", true},      {"int", "notEquals", "2", "2", false},
      {"int", "greater", "2", "3", true},        {"int", "greater", "2", "2", false},
      {"int", "less", "2", "1", true},           {"int", "less", "2", "2", false},
      {"bool", "true", "", "1", true},           {"bool", "true", "", "0", false},
      {"bool", "false", "", "0", true},          {"bool", "false", "", "1", false},
  };
  for (const Case& c : cases) {
    std::string threshold = *c.threshold ? std::string(", \"value\": ") + c.threshold : "";
    auto controller = parse(std::string(R"({"parameters": [{"name": "p", "type": ")") + c.type + R"("}],
      "states": [{"name": "a"}, {"name": "b"}], "defaultState": "a",
      "transitions": [{"from": "a", "to": "b", "conditions": [{"param": "p", "op": ")" + c.op + "\"" + threshold + "}]}]}");
    Animator a(controller);
    std::string type = c.type;
    if (type == "float") a.setFloat("p", std::stof(c.value));
    if (type == "int") a.setInt("p", std::stoi(c.value));
    if (type == "bool") a.setBool("p", std::string(c.value) == "1");
    a.update(0.01f);
    EXPECT_EQ(a.isInState("b"), c.fires) << c.type << " " << c.op << " " << c.threshold << " with " << c.value;
  }
}

TEST(Animator, AllConditionsMustHold) {
  Animator a(parse(kPlayer));
  a.setBool("isGrounded", false);
  a.setFloat("speed", 2);
  a.update(0.02f);
  EXPECT_EQ(a.currentStateName(), "idle");
  a.setBool("isGrounded", true);
  a.update(0.02f);
  EXPECT_EQ(a.currentStateName(), "run");
  a.setFloat("speed", 0);
  a.update(0.02f);
  EXPECT_EQ(a.currentStateName(), "idle");
}

TEST(Animator, TriggerIsConsumedOnlyByTheTransitionThatUsesIt) {
  Animator a(parse(kPlayer));
  a.setFloat("speed", 1);
  a.update(0.02f);
  ASSERT_EQ(a.currentStateName(), "run");
  // "attack" only leads out of idle: while running it stays set, waiting.
  a.setTrigger("attack");
  a.update(0.02f);
  EXPECT_EQ(a.currentStateName(), "run");
  EXPECT_TRUE(a.getBool("attack"));
  a.setFloat("speed", 0);
  a.update(0.02f);  // run -> idle: one transition per update
  EXPECT_EQ(a.currentStateName(), "idle");
  EXPECT_TRUE(a.getBool("attack"));
  a.update(0.02f);
  EXPECT_EQ(a.currentStateName(), "attack");
  EXPECT_FALSE(a.getBool("attack"));
  // A reset trigger no longer fires anything.
  a.play("idle");
  a.setTrigger("attack");
  a.resetTrigger("attack");
  a.update(0.02f);
  EXPECT_EQ(a.currentStateName(), "idle");
}

TEST(Animator, OneTransitionPerUpdate) {
  auto controller = parse(R"({"parameters": [{"name": "go", "type": "bool", "default": true}],
    "states": [{"name": "a"}, {"name": "b"}, {"name": "c"}], "defaultState": "a",
    "transitions": [{"from": "a", "to": "b", "conditions": [{"param": "go", "op": "true"}]},
                    {"from": "b", "to": "c", "conditions": [{"param": "go", "op": "true"}]}]})");
  Animator a(controller);
  a.update(0.01f);
  EXPECT_EQ(a.currentStateName(), "b");
  a.update(0.01f);
  EXPECT_EQ(a.currentStateName(), "c");
}

TEST(Animator, ExitTimeOnAClipThatDoesNotLoop) {
  Animator a(parse(kPlayer));
  a.setTrigger("attack");
  a.update(0.01f);
  ASSERT_EQ(a.currentStateName(), "attack");
  a.update(0.45f);  // 0.45 of 0.5 s
  EXPECT_EQ(a.currentStateName(), "attack");
  EXPECT_EQ(a.currentPicture(), "a4.svg");
  a.update(0.1f);
  EXPECT_EQ(a.currentStateName(), "idle");
  EXPECT_EQ(a.stateTime(), 0.0);
}

TEST(Animator, ExitTimeOnALoopingClipRecursEveryPass) {
  // Half-way exit on a 1 s looping clip, also gated on a bool.
  auto controller = parse(R"({"parameters": [{"name": "done", "type": "bool"}],
    "clips": [{"name": "spin", "fps": 1, "frames": ["s0.svg"]}],
    "states": [{"name": "spin", "clip": "spin"}, {"name": "next"}], "defaultState": "spin",
    "transitions": [{"from": "spin", "to": "next", "exitTime": 0.5,
                     "conditions": [{"param": "done", "op": "true"}]}]})");
  Animator a(controller);
  a.update(0.3f);
  a.setBool("done", true);
  a.update(0.1f);  // 0.4: before this pass's exit point
  EXPECT_EQ(a.currentStateName(), "spin");
  a.setBool("done", false);
  a.update(0.3f);  // 0.7: exit point passed, condition false
  a.update(0.5f);  // 1.2: in pass two, before its exit point
  a.setBool("done", true);
  a.update(0.1f);  // 1.3
  EXPECT_EQ(a.currentStateName(), "spin");
  a.update(0.25f);  // 1.55
  EXPECT_EQ(a.currentStateName(), "next");

  // One long step from before the exit point of one pass into the start of the next still counts.
  Animator b(controller);
  b.setBool("done", true);
  b.update(0.4f);
  b.update(0.7f);  // 0.4 -> 1.1
  EXPECT_EQ(b.currentStateName(), "next");
}

TEST(Animator, AnyStateTransitionsComeFirstAndSkipTheCurrentState) {
  Animator a(parse(kPlayer));
  a.setFloat("speed", 1);
  a.setTrigger("hurt");
  a.update(0.01f);  // both idle -> run and any -> hurt hold: any-state wins
  EXPECT_EQ(a.currentStateName(), "hurt");
  EXPECT_FALSE(a.getBool("hurt"));
  a.update(0.1f);
  a.setTrigger("hurt");
  a.update(0.01f);  // already hurt: no re-entry, and the trigger waits
  EXPECT_EQ(a.currentStateName(), "hurt");
  EXPECT_NEAR(a.stateTime(), 0.11, 1e-6);
  EXPECT_TRUE(a.getBool("hurt"));
}

TEST(Animator, AnyStateMayReenterTheCurrentStateWhenAllowed) {
  auto controller = parse(R"({"parameters": [{"name": "hit", "type": "trigger"}],
    "clips": [{"name": "h", "fps": 10, "loop": false, "frames": ["h0.svg", "h1.svg", "h2.svg"]}],
    "states": [{"name": "idle"}, {"name": "hurt", "clip": "h"}], "defaultState": "idle",
    "transitions": [{"from": "any", "to": "hurt", "canTransitionToSelf": true, "conditions": [{"param": "hit"}]}]})");
  Animator a(controller);
  a.setTrigger("hit");
  a.update(0.01f);
  a.update(0.15f);
  ASSERT_EQ(a.currentPicture(), "h1.svg");
  a.setTrigger("hit");
  a.update(0.01f);
  EXPECT_EQ(a.currentStateName(), "hurt");
  EXPECT_EQ(a.stateTime(), 0.0);
  EXPECT_EQ(a.currentPicture(), "h0.svg");
}

TEST(Animator, EventsFireOnceInOrderWithTheirArguments) {
  Animator a(parse(kPlayer));
  RecordingSink sink;
  a.setEventSink(&sink);
  a.setTrigger("attack");
  a.update(0.01f);  // idle -> attack
  a.update(0.05f);  // 0.05: nothing yet
  EXPECT_TRUE(sink.events.empty());
  a.update(0.06f);  // 0.11: frame 1
  a.update(0.01f);  // 0.12: same frame again, no repeat
  ASSERT_EQ(sink.ops(), std::vector<std::string>{"Check4Hit"});
  EXPECT_EQ(sink.events[0].second.kind, AnimArgKind::Float);
  EXPECT_FLOAT_EQ(sink.events[0].second.asFloat(), 0.5f);
  a.update(0.3f);  // 0.42: one step crosses frames 2 and 3
  ASSERT_EQ(sink.ops(), (std::vector<std::string>{"Check4Hit", "PlaySoundAttack", "ComboEnd"}));
  EXPECT_EQ(sink.events[1].second.asString(), "slash");
  a.update(0.1f);  // clip end and exit to idle: nothing fires twice
  EXPECT_EQ(sink.events.size(), 3u);
}

TEST(Animator, LoopingEventsFireEachPassIncludingFrameZero) {
  Animator a(parse(kPlayer));
  RecordingSink sink;
  a.setEventSink(&sink);
  a.setFloat("speed", 1);
  a.update(0.01f);  // idle -> run, run starts at 0
  a.update(0.05f);  // frame 0 event
  a.update(0.10f);  // 0.15: frame 1
  a.update(0.10f);  // 0.25: wrapped, frame 0 again
  a.update(0.40f);  // 0.65: one step over frame 1, a whole pass and the next frame 0
  std::vector<int> args;
  for (const auto& e : sink.events) args.push_back(e.second.asInt());
  EXPECT_EQ(args, (std::vector<int>{1, 2, 1, 2, 1, 2, 1}));
}

TEST(Animator, NoEventsWhileDisabledOrStandingStill) {
  Animator a(parse(kPlayer));
  RecordingSink sink;
  a.setEventSink(&sink);
  a.setFloat("speed", 1);
  a.update(0.01f);
  a.setEnabled(false);
  a.update(1.0f);
  EXPECT_TRUE(sink.events.empty());
  EXPECT_EQ(a.stateTime(), 0.0);
  a.setEnabled(true);
  a.update(0.0f);
  a.setFloat("runSpeed", 0);  // the state's speed parameter stops it
  a.update(1.0f);
  EXPECT_TRUE(sink.events.empty());
}

TEST(Animator, PlaybackSpeedAndSpeedParameterMultiply) {
  Animator a(parse(kPlayer));
  a.setFloat("speed", 1);
  a.update(0.01f);
  ASSERT_EQ(a.currentStateName(), "run");
  a.setSpeed(2);
  a.setFloat("runSpeed", 1.5f);
  a.update(0.1f);
  EXPECT_NEAR(a.stateTime(), 0.3, 1e-6);
  a.setSpeed(-1);  // no reverse play
  EXPECT_EQ(a.speed(), 0.0f);
}

// A receiver that jumps to another state stops the rest of that update.
TEST(Animator, EventReceiverMayChangeTheState) {
  Animator a(parse(kPlayer));
  struct JumpToIdle : AnimationEventSink {
    Animator* animator = nullptr;
    int calls = 0;
    void onAnimationEvent(std::string_view, const AnimEventArg&) override {
      ++calls;
      animator->play("idle");
    }
  } sink;
  sink.animator = &a;
  a.setEventSink(&sink);
  a.play("attack");
  a.update(0.45f);  // crosses three events; the first one leaves the state
  EXPECT_EQ(sink.calls, 1);
  EXPECT_EQ(a.currentStateName(), "idle");
}

TEST(Animator, CutOutPartsInterpolateBetweenKeys) {
  auto controller = parse(R"({
    "clips": [{"name": "wave", "fps": 2, "frames": [
      {"parts": {"arm": {"position": [0, 1], "rotation": 0}, "head": {"scale": 2}}},
      {"parts": {"arm": {"rotation": 90}}},
      {"parts": {"arm": {"position": [2, 1]}}}]},
      {"name": "still", "frames": ["body.svg"]}],
    "states": [{"name": "wave", "clip": "wave"}, {"name": "still", "clip": "still"}], "defaultState": "wave"})");
  Animator a(controller);
  ASSERT_EQ(controller->partNames(), (std::vector<std::string>{"arm", "head"}));
  a.update(0.25f);  // half-way between the keys at 0 s and 0.5 s
  const PartPose& arm = a.pose()[0];
  EXPECT_EQ(arm.mask, PartPose::kPosition | PartPose::kRotation);
  EXPECT_FLOAT_EQ(arm.rotation, 45);
  EXPECT_FLOAT_EQ(arm.position.x, 0.5f);  // position keys are at 0 s and 1 s
  EXPECT_EQ(a.pose()[1].mask, PartPose::kScale);
  EXPECT_FLOAT_EQ(a.pose()[1].scale.y, 2);
  a.update(1.0f);  // 1.25 s: past the last key, held until the clip wraps at 1.5 s
  EXPECT_FLOAT_EQ(a.pose()[0].position.x, 2);
  EXPECT_FLOAT_EQ(a.pose()[0].rotation, 90);
  EXPECT_EQ(a.currentPictureId(), -1);
  a.play("still");
  EXPECT_EQ(a.pose()[0].mask, 0);  // the other clip leaves the arm alone
  EXPECT_EQ(a.currentPicture(), "body.svg");
}

TEST(Animator, UnknownNamesWarnOncePerControllerAndAreIgnored) {
  auto controller = parse(kPlayer);
  Log::setEcho(false);
  Log::startCapture();
  Log::clearCaptured();
  Animator a(controller), b(controller);
  for (int i = 0; i < 3; ++i) {
    a.setFloat("sped", 1);
    b.setFloat("sped", 1);
    b.setTrigger("sped");
  }
  EXPECT_EQ(a.parameterId("sped"), -1);
  a.setFloat(-1, 3);  // an unknown id is simply ignored
  a.setFloat("isGrounded", 1);  // wrong kind: warned once too, value untouched
  a.setFloat("isGrounded", 1);
  EXPECT_EQ(Log::countContaining("parameter 'sped'"), 1);
  EXPECT_EQ(Log::countContaining("'isGrounded' is not a float"), 1);
  EXPECT_EQ(Log::countContaining("player"), 2);  // lines name the controller
  EXPECT_TRUE(a.getBool("isGrounded"));
  a.update(0.1f);
  EXPECT_EQ(a.currentStateName(), "idle");
  Log::stopCapture();
  Log::setEcho(true);
}

TEST(Animator, ResetReturnsToDefaults) {
  Animator a(parse(kPlayer));
  a.setFloat("speed", 1);
  a.setTrigger("hurt");
  a.update(0.3f);
  a.reset();
  EXPECT_EQ(a.currentStateName(), "idle");
  EXPECT_EQ(a.getFloat("speed"), 0.0f);
  EXPECT_FALSE(a.getBool("hurt"));
  EXPECT_EQ(a.stateTime(), 0.0);
}

}  // namespace
}  // namespace host

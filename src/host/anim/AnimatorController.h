#pragma once
// An animator controller: the parameters, states, clips and transitions of one kind of animated
// object, loaded from JSON and shared (immutable) by every Animator that plays it.
//
// File format (JSON, `//` comments allowed; docs/animation.md has the full description):
//
// {
//   "name": "player",                          // optional; defaults to the file name
//   "parameters": [
//     { "name": "speed", "type": "float", "default": 0 },   // float | int | bool | trigger
//     { "name": "isGrounded", "type": "bool", "default": true },
//     { "name": "combo_", "type": "int" },
//     { "name": "doubleJump", "type": "trigger" }
//   ],
//   "clips": [
//     "clips/run.json",                        // a clip file, relative to this file's folder
//     { "name": "idle", "fps": 8, "loop": true,            // or a clip written in place:
//       "frames": [ "art/player/idle_0.svg",              //   a picture path per frame, or
//                   { "picture": "art/player/idle_1.svg", "duration": 0.25,
//                     "parts": { "arm": { "position": [0.1, 0.4], "rotation": 30, "scale": 1 } } } ],
//       "events": [ { "frame": 1, "op": "PlayStep", "arg": 0.5 } ] }   // arg: int, float or text
//   ],
//   "states": [
//     { "name": "idle", "clip": "idle" },
//     { "name": "run", "clip": "run", "speed": 1.2, "speedParameter": "runSpeed" }
//   ],
//   "defaultState": "idle",
//   "transitions": [
//     { "from": "idle", "to": "run", "conditions": [ { "param": "speed", "op": "greater", "value": 0.1 } ] },
//     { "from": "any", "to": "hurt", "conditions": [ { "param": "hurt" } ], "canTransitionToSelf": true },
//     { "from": "hurt", "to": "idle", "exitTime": 1.0 }
//   ]
// }
//
// Condition operators: float "greater" / "less"; int "equals" / "notEquals" / "greater" / "less";
// bool "true" / "false"; trigger: no "op" (or "trigger"). A transition has conditions, an exit time
// (normalised state time: 1 = the end of the clip's first pass), or both.
//
// Bad data never stops a load: each problem is logged as an error naming the file, the place
// (parameter, clip, frame, state, transition, condition) and the field, the broken piece is left
// out, and everything else loads. A transition with a broken condition is dropped whole, because
// firing it without that condition would be worse than not firing it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/anim/AnimationClip.h"

namespace host {

enum class AnimParamType : std::uint8_t { Float, Int, Bool, Trigger };

struct AnimParameter {
  std::string name;
  AnimParamType type = AnimParamType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimConditionOp : std::uint8_t { Greater, Less, Equals, NotEquals, IsTrue, IsFalse, Triggered };

struct AnimCondition {
  int parameter = 0;
  AnimConditionOp op = AnimConditionOp::Triggered;
  float threshold = 0;    // float parameters
  int intThreshold = 0;   // int parameters
};

struct AnimTransition {
  int from = -1;  // a state index, or AnimatorController::kAnyState
  int to = 0;
  std::vector<AnimCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;              // normalised state time
  bool canTransitionToSelf = false;  // any-state transitions only: may re-enter the current state
};

struct AnimState {
  std::string name;
  int clip = -1;            // index into clips(), -1: an empty state (lasts one second for exit times)
  float speed = 1;
  int speedParameter = -1;  // float parameter multiplying the speed, -1 for none
  std::vector<int> transitions;  // indices into transitions(), in file order
};

class AnimatorController {
 public:
  static constexpr int kAnyState = -1;

  // Never returns null: a missing or broken file gives a controller with what could be read
  // (possibly nothing) and the problems in loadErrors().
  static std::shared_ptr<const AnimatorController> loadFile(const std::string& path);
  // `source` names the text in messages; clip files are looked up relative to `baseDir`.
  static std::shared_ptr<const AnimatorController> fromJsonText(std::string_view text, const std::string& source,
                                                                const std::string& baseDir);

  const std::string& name() const { return name_; }
  const std::string& source() const { return source_; }
  const std::vector<AnimParameter>& parameters() const { return parameters_; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  const std::vector<AnimState>& states() const { return states_; }
  const std::vector<AnimTransition>& transitions() const { return transitions_; }
  const std::vector<int>& anyStateTransitions() const { return anyStateTransitions_; }
  int defaultState() const { return defaultState_; }  // -1 only when there are no states

  // Lookups by name; -1 when absent. They neither allocate nor log.
  int parameterIndex(std::string_view name) const;
  int stateIndex(std::string_view name) const;
  int clipIndex(std::string_view name) const;

  // Every child part and picture any clip animates, so an animated object binds them once.
  const std::vector<std::string>& partNames() const { return partNames_; }
  const std::vector<std::string>& pictures() const { return pictures_; }
  // For clip `clip`: the partNames() index of each of its tracks, the pictures() index of each of
  // its pictures.
  const std::vector<int>& clipPartIds(int clip) const { return clipPartIds_[static_cast<size_t>(clip)]; }
  const std::vector<int>& clipPictureIds(int clip) const { return clipPictureIds_[static_cast<size_t>(clip)]; }

  const std::vector<std::string>& loadErrors() const { return loadErrors_; }
  bool ok() const { return loadErrors_.empty(); }

  // Logs a warning about a name asked for by game code (`what` is "parameter" or "state"), once per
  // name for this controller however many animators share it and however often it is used.
  // Allocates only the first time.
  void warnOnce(std::string_view what, std::string_view name, std::string_view problem) const;

 private:
  void parse(std::string_view text, const std::string& baseDir);
  // The parts of the controller's file, in the order parse reads them (each needs the ones before).
  void parseParameters(const nlohmann::json& root, AnimLoadLog& log);
  void parseClips(const nlohmann::json& root, const std::string& baseDir, AnimLoadLog& log);
  void parseStates(const nlohmann::json& root, AnimLoadLog& log);
  void parseDefaultState(const nlohmann::json& root, AnimLoadLog& log);
  void parseTransitions(const nlohmann::json& root, AnimLoadLog& log);
  void bindClips();

  std::string name_;
  std::string source_;
  std::vector<AnimParameter> parameters_;
  std::vector<AnimationClip> clips_;
  std::vector<AnimState> states_;
  std::vector<AnimTransition> transitions_;
  std::vector<int> anyStateTransitions_;
  int defaultState_ = -1;
  std::vector<std::string> partNames_;
  std::vector<std::string> pictures_;
  std::vector<std::vector<int>> clipPartIds_;
  std::vector<std::vector<int>> clipPictureIds_;
  std::vector<std::string> loadErrors_;
  mutable std::vector<std::string> warned_;  // "what name"
};

}  // namespace host

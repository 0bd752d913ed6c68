#pragma once
// The per-object animation runtime: parameter values, the current state and its time, the pose to
// show, and the events crossed while playing. Many animators share one immutable controller.
//
// Each update(dt): the state's time advances by dt x playback speed x state speed (x its speed
// parameter); events whose frame was reached in that span fire in order (every pass of a looping
// clip that a long dt covers, up to a few); then at most one transition fires - any-state
// transitions first, then the current state's, each in file order - consuming the triggers its
// conditions test. The new state starts at time 0 and its pose is shown at once.
//
// Exit times: on a looping clip an exit time below 1 is reached in every pass, from that point to
// the end of the pass (so a condition that becomes true late in the pass still catches it); an exit
// time of 1 or more, or on a clip that does not loop, is reached once and stays reached.
//
// Setting or reading a parameter never allocates, by id or by name; an unknown name logs one
// warning per name and controller and is otherwise ignored.
#include <memory>
#include <string_view>
#include <vector>

#include "host/anim/AnimatorController.h"

namespace host {

class AnimationEventSink {
 public:
  virtual ~AnimationEventSink() = default;
  virtual void onAnimationEvent(std::string_view op, const AnimEventArg& arg) = 0;
};

class Animator {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Starts over with another controller: default state, default parameter values.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Parameters. Ids are indices into controller()->parameters(); -1 is "none" and is ignored.
  int parameterId(std::string_view name) const;  // warns once when unknown
  void setFloat(int id, float value);
  void setInt(int id, int value);
  void setBool(int id, bool value);
  void setTrigger(int id);
  void resetTrigger(int id);
  float getFloat(int id) const;
  int getInt(int id) const;
  bool getBool(int id) const;  // also reads whether a trigger is set
  void setFloat(std::string_view name, float value) { setFloat(lookup(name), value); }
  void setInt(std::string_view name, int value) { setInt(lookup(name), value); }
  void setBool(std::string_view name, bool value) { setBool(lookup(name), value); }
  void setTrigger(std::string_view name) { setTrigger(lookup(name)); }
  void resetTrigger(std::string_view name) { resetTrigger(lookup(name)); }
  float getFloat(std::string_view name) const { return getFloat(lookup(name)); }
  int getInt(std::string_view name) const { return getInt(lookup(name)); }
  bool getBool(std::string_view name) const { return getBool(lookup(name)); }
  void resetParameters();

  // Playback.
  void setSpeed(float speed);  // overall playback speed, kept at 0 or above
  float speed() const { return speed_; }
  // A disabled animator neither advances nor fires events; its pose stays as it was.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }
  // The sink is not owned; copies of an animator keep pointing at the same sink until re-set.
  void setEventSink(AnimationEventSink* sink) { sink_ = sink; }
  void update(float dt);
  // Jumps straight to a state (no transition, no events for the skipped time).
  void play(int stateId, float normalizedTime = 0);
  void play(std::string_view stateName);
  // Default state at time 0 and default parameter values, as when the object was created.
  void reset();

  // Read-outs.
  int stateId(std::string_view name) const { return controller_ ? controller_->stateIndex(name) : -1; }
  int currentState() const { return state_; }
  std::string_view currentStateName() const;
  bool isInState(std::string_view name) const { return currentStateName() == name && state_ >= 0; }
  double stateTime() const { return stateTime_; }  // seconds of (scaled) playback in the state
  // State time over clip length; keeps growing on a looping clip (1.5 = halfway through pass two).
  float normalizedTime() const;
  int currentFrame() const;
  int currentPictureId() const { return pictureId_; }  // index into controller()->pictures(), -1: none
  std::string_view currentPicture() const;
  // One pose per controller()->partNames(); its mask is 0 for parts the current clip leaves alone.
  const std::vector<PartPose>& pose() const { return pose_; }

 private:
  int lookup(std::string_view name) const;
  bool checkType(int id, AnimParamType type, std::string_view problem) const;
  const AnimationClip* currentClip() const;
  double clipLength() const;
  void enterState(int state, float normalizedTime);
  void fireEvents(const AnimationClip& clip, double from, double to);
  bool conditionsHold(const AnimTransition& t) const;
  bool exitTimeReached(const AnimTransition& t, double prevNormalized, double normalized) const;
  bool tryTransition(double prevNormalized, double normalized);
  void samplePose();

  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  std::vector<PartPose> pose_;
  AnimationEventSink* sink_ = nullptr;
  int state_ = -1;
  double stateTime_ = 0;
  int pictureId_ = -1;
  float speed_ = 1;
  bool enabled_ = true;
  // Counts state entries, so event dispatch notices when a receiver jumps to another state.
  unsigned entries_ = 0;
};

}  // namespace host

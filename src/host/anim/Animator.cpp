/*
 * Plays an AnimatorController: holds the current state, the time spent in it and the parameter
 * values, and derives the shown picture and part poses from them. An update advances the time,
 * fires the events passed, then takes at most one transition, and samples the pose if none was
 * taken. Every state entry goes through enterState, which samples at once and raises entries_;
 * update and fireEvents compare that counter to notice that an event receiver has changed the
 * state under them.
 */
#include "host/anim/Animator.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// A state without a clip (or with an empty one) counts as one second long for exit times.
constexpr double kEmptyStateLength = 1.0;
// A huge dt over a short looping clip would otherwise fire its events thousands of times.
constexpr double kMaxEventPasses = 8;

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { setController(std::move(controller)); }

// Both arrays are sized before reset, which writes the defaults into values_ and samples the first
// pose into pose_. With a null controller they are empty and no state is active.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.assign(controller_ ? controller_->parameters().size() : 0, Value{});
  pose_.assign(controller_ ? controller_->partNames().size() : 0, PartPose{});
  reset();
}

void Animator::reset() {
  resetParameters();
  // -1 means no state. It stays so without a controller or a default state, and update then does
  // nothing.
  state_ = -1;
  pictureId_ = -1;
  if (controller_ && controller_->defaultState() >= 0) enterState(controller_->defaultState(), 0);
}

void Animator::resetParameters() {
  if (!controller_) return;
  const auto& params = controller_->parameters();
  for (size_t i = 0; i < params.size(); ++i) values_[i] = {params[i].defaultFloat, params[i].defaultInt, params[i].defaultBool};
}

// An unknown name is warned about here and gives -1, which the setters and getters then ignore
// without a second warning.
int Animator::lookup(std::string_view name) const {
  if (!controller_) return -1;
  int id = controller_->parameterIndex(name);
  if (id < 0) controller_->warnOnce("parameter", name, "does not exist; the value is ignored");
  return id;
}

int Animator::parameterId(std::string_view name) const { return lookup(name); }

bool Animator::checkType(int id, AnimParamType type, std::string_view problem) const {
  if (!controller_ || id < 0 || id >= static_cast<int>(values_.size())) return false;
  const AnimParameter& p = controller_->parameters()[static_cast<size_t>(id)];
  if (p.type == type) return true;
  controller_->warnOnce("parameter", p.name, problem);
  return false;
}

void Animator::setFloat(int id, float value) {
  if (checkType(id, AnimParamType::Float, "is not a float; the value is ignored")) values_[static_cast<size_t>(id)].f = value;
}
void Animator::setInt(int id, int value) {
  if (checkType(id, AnimParamType::Int, "is not an int; the value is ignored")) values_[static_cast<size_t>(id)].i = value;
}
void Animator::setBool(int id, bool value) {
  if (checkType(id, AnimParamType::Bool, "is not a bool; the value is ignored")) values_[static_cast<size_t>(id)].b = value;
}
// Stays set over any number of updates until a transition that tests it is taken, or until
// resetTrigger or a parameter reset clears it.
void Animator::setTrigger(int id) {
  if (checkType(id, AnimParamType::Trigger, "is not a trigger; the call is ignored")) values_[static_cast<size_t>(id)].b = true;
}
void Animator::resetTrigger(int id) {
  if (checkType(id, AnimParamType::Trigger, "is not a trigger; the call is ignored")) values_[static_cast<size_t>(id)].b = false;
}
float Animator::getFloat(int id) const {
  return checkType(id, AnimParamType::Float, "is not a float; reading 0") ? values_[static_cast<size_t>(id)].f : 0.0f;
}
int Animator::getInt(int id) const {
  return checkType(id, AnimParamType::Int, "is not an int; reading 0") ? values_[static_cast<size_t>(id)].i : 0;
}
bool Animator::getBool(int id) const {
  if (!controller_ || id < 0 || id >= static_cast<int>(values_.size())) return false;
  // Triggers are answered before checkType, which would warn that they are not bools.
  if (controller_->parameters()[static_cast<size_t>(id)].type == AnimParamType::Trigger) return values_[static_cast<size_t>(id)].b;
  return checkType(id, AnimParamType::Bool, "is not a bool; reading false") && values_[static_cast<size_t>(id)].b;
}

void Animator::setSpeed(float speed) { speed_ = speed >= 0 ? speed : 0; }  // also turns NaN into 0

const AnimationClip* Animator::currentClip() const {
  if (!controller_ || state_ < 0) return nullptr;
  int clip = controller_->states()[static_cast<size_t>(state_)].clip;
  return clip >= 0 ? &controller_->clips()[static_cast<size_t>(clip)] : nullptr;
}

// The result is above 0, so callers can divide by it.
double Animator::clipLength() const {
  const AnimationClip* clip = currentClip();
  return clip && clip->length > 0 ? clip->length : kEmptyStateLength;
}

std::string_view Animator::currentStateName() const {
  if (!controller_ || state_ < 0) return {};
  return controller_->states()[static_cast<size_t>(state_)].name;
}

// Not wrapped: 2.5 means halfway through the third pass of a looping clip, and the value of a clip
// that doesn't loop also grows past 1.
float Animator::normalizedTime() const { return static_cast<float>(stateTime_ / clipLength()); }

int Animator::currentFrame() const {
  const AnimationClip* clip = currentClip();
  return clip ? clip->frameAt(clip->localTime(stateTime_)) : 0;
}

std::string_view Animator::currentPicture() const {
  if (pictureId_ < 0) return {};
  return controller_->pictures()[static_cast<size_t>(pictureId_)];
}

// Playing the current state again restarts it. A negative or non-finite start counts as 0.
void Animator::play(int stateId, float normalizedTime) {
  if (!controller_ || stateId < 0 || stateId >= static_cast<int>(controller_->states().size())) return;
  enterState(stateId, std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f);
}

void Animator::play(std::string_view stateName) {
  int id = stateId(stateName);
  if (id < 0 && controller_) {
    controller_->warnOnce("state", stateName, "does not exist; play() is ignored");
    return;
  }
  play(id);
}

// state_ must be set before the time, because clipLength looks at the current state: 0.5 into a 2
// s clip starts at 1 s. Events before the start point are not fired.
void Animator::enterState(int state, float normalizedTime) {
  state_ = state;
  ++entries_;
  stateTime_ = normalizedTime * clipLength();
  samplePose();
}

void Animator::update(float dt) {
  if (!enabled_ || !controller_ || state_ < 0 || !(dt > 0)) return;
  // Held for the whole update: an event receiver may swap the controller while we iterate it.
  std::shared_ptr<const AnimatorController> keep = controller_;
  const AnimState& state = keep->states()[static_cast<size_t>(state_)];
  float rate = speed_ * state.speed;
  if (state.speedParameter >= 0) rate *= values_[static_cast<size_t>(state.speedParameter)].f;
  // A negative or NaN rate stops the clock, so state time never runs backwards. Transitions are
  // still tested, so a stopped state can be left.
  if (!(rate > 0)) rate = 0;

  double length = clipLength();
  double before = stateTime_;
  stateTime_ += static_cast<double>(dt) * rate;
  // Remembered before any receiver runs. Comparing state_ would miss a receiver that restarts the
  // same state.
  unsigned entries = entries_;
  if (const AnimationClip* clip = currentClip()) fireEvents(*clip, before, stateTime_);
  if (entries_ != entries || controller_ != keep) return;  // a receiver already chose the next state

  if (!tryTransition(before / length, stateTime_ / length)) samplePose();
}

// Takes unwrapped state times and splits them into passes of the clip. For a 1 s looping clip, a
// step from 0.9 to 1.2 fires the events in [0.9, 1) and then those in [0, 0.2). The end is left
// out, so an event exactly there waits for the next update and fires once.
void Animator::fireEvents(const AnimationClip& clip, double from, double to) {
  if (!sink_ || clip.events.empty() || !(to > from) || clip.length <= 0) return;
  const double length = clip.length;
  unsigned entries = entries_;
  // Fires the events with lo <= time < hi, so an event on frame 0 fires as a pass begins.
  auto fireSpan = [&](double lo, double hi) {
    auto it = std::lower_bound(clip.events.begin(), clip.events.end(), lo,
                               [](const AnimEvent& e, double t) { return e.time < t; });
    for (; it != clip.events.end() && it->time < hi; ++it) {
      sink_->onAnimationEvent(it->op, it->arg);
      // A receiver may have entered another state or removed the sink; the remaining events of
      // this step are then dropped.
      if (entries_ != entries || !sink_) return false;
    }
    return true;
  };
  if (!clip.loop) {
    // Once the time is past the end both bounds equal the length, so nothing fires again.
    fireSpan(std::min(from, length), std::min(to, length));
    return;
  }
  double firstPass = std::floor(from / length);
  double lastPass = std::floor(to / length);
  // Only the latest passes are kept. A 10 s step from 0 over a 0.5 s clip covers passes 0 to 20;
  // firstPass becomes 12 and from 6 s, and the events before that are skipped.
  if (lastPass - firstPass > kMaxEventPasses) {
    firstPass = lastPass - kMaxEventPasses;
    from = firstPass * length;
  }
  for (double pass = firstPass; pass <= lastPass; ++pass) {
    double start = pass * length;
    double lo = std::max(from, start) - start;
    double hi = std::min(to, start + length) - start;
    // The span is empty when the step ends exactly on a pass boundary.
    if (hi > lo && !fireSpan(lo, hi)) return;
  }
}

// All conditions must hold, so a transition without conditions passes. Floats are compared with
// threshold, ints with intThreshold; equality looks at the int value only. Triggers are read here
// but not cleared, as the transition may still not be taken.
bool Animator::conditionsHold(const AnimTransition& t) const {
  for (const AnimCondition& c : t.conditions) {
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    AnimParamType type = controller_->parameters()[static_cast<size_t>(c.parameter)].type;
    bool isFloat = type == AnimParamType::Float;
    bool holds = false;
    switch (c.op) {
      case AnimConditionOp::Greater: holds = isFloat ? v.f > c.threshold : v.i > c.intThreshold; break;
      case AnimConditionOp::Less: holds = isFloat ? v.f < c.threshold : v.i < c.intThreshold; break;
      case AnimConditionOp::Equals: holds = v.i == c.intThreshold; break;
      case AnimConditionOp::NotEquals: holds = v.i != c.intThreshold; break;
      case AnimConditionOp::IsTrue: holds = v.b; break;
      case AnimConditionOp::IsFalse: holds = !v.b; break;
      case AnimConditionOp::Triggered: holds = v.b; break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::exitTimeReached(const AnimTransition& t, double prevNormalized, double normalized) const {
  if (!t.hasExitTime) return true;
  const AnimationClip* clip = currentClip();
  bool looping = clip && clip->loop && clip->length > 0;
  double exit = t.exitTime;
  // Here the exit time counts from state entry: 2.5 on a looping clip waits for two and a half
  // passes. Below 1, a looping clip can reach it anew in each pass.
  if (!looping || exit >= 1) return normalized >= exit;
  if (normalized - std::floor(normalized) >= exit) return true;
  // A long step may jump over this pass's exit point into the next pass.
  return std::floor(normalized - exit) > std::floor(prevNormalized - exit);
}

// Any-state transitions go before the state's own, and in each list the first that fits wins. The
// state entered is not tested again until the next update.
bool Animator::tryTransition(double prevNormalized, double normalized) {
  const AnimTransition* chosen = nullptr;
  for (int index : controller_->anyStateTransitions()) {
    const AnimTransition& t = controller_->transitions()[static_cast<size_t>(index)];
    // Without this, a condition that stays true would restart the state on every update.
    if (t.to == state_ && !t.canTransitionToSelf) continue;
    if (exitTimeReached(t, prevNormalized, normalized) && conditionsHold(t)) {
      chosen = &t;
      break;
    }
  }
  if (!chosen) {
    for (int index : controller_->states()[static_cast<size_t>(state_)].transitions) {
      const AnimTransition& t = controller_->transitions()[static_cast<size_t>(index)];
      if (exitTimeReached(t, prevNormalized, normalized) && conditionsHold(t)) {
        chosen = &t;
        break;
      }
    }
  }
  if (!chosen) return false;
  // Only the triggers tested by the chosen transition are used up; others stay set for later
  // updates.
  for (const AnimCondition& c : chosen->conditions)
    if (c.op == AnimConditionOp::Triggered) values_[static_cast<size_t>(c.parameter)].b = false;
  enterState(chosen->to, 0);
  return true;
}

void Animator::samplePose() {
  // Clearing every mask keeps parts that only the previous clip moved from still counting as
  // driven. Their old values remain but no longer apply.
  for (PartPose& p : pose_) p.mask = 0;
  pictureId_ = -1;
  const AnimationClip* clip = currentClip();
  if (!clip) return;
  int clipIndex = controller_->states()[static_cast<size_t>(state_)].clip;
  float t = clip->localTime(stateTime_);
  int picture = clip->pictureAt(t);
  // The clip numbers its own pictures from 0; this maps that number to the controller's picture
  // list, which currentPicture reads.
  if (picture >= 0) pictureId_ = controller_->clipPictureIds(clipIndex)[static_cast<size_t>(picture)];
  const std::vector<int>& partIds = controller_->clipPartIds(clipIndex);
  // partIds runs parallel to the clip's tracks and gives each track's slot in pose_, which has one
  // entry per part name of the controller.
  for (size_t i = 0; i < clip->tracks.size(); ++i) pose_[static_cast<size_t>(partIds[i])] = clip->samplePart(clip->tracks[i], t);
}

}  // namespace host

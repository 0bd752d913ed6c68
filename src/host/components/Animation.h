#pragma once
// The animator component: plays an animation controller (JSON) on its object. Picture clips set
// the object's SpriteRenderer picture; cut-out clips move named child parts. Clip events call the
// named operations of the object's components. Data files call it "Animator".
#include <memory>
#include <string>

#include "host/anim/Animator.h"
#include "host/core/Component.h"
#include "host/core/Fields.h"

namespace host {

class SpriteRenderer;

class AnimatorComponent : public Component, private AnimationEventSink {
 public:
  std::string controller;  // path of the controller file, relative to the assets
  float speed = 1;
  template <class V>
  void fields(V& v) {
    v("controller", controller);
    v("speed", speed);
  }
  AnimatorComponent() = default;
  AnimatorComponent(const AnimatorComponent& o);

  void setFloat(std::string_view name, float value) { runtime().setFloat(name, value); }
  void setInteger(std::string_view name, int value) { runtime().setInt(name, value); }
  void setBool(std::string_view name, bool value) { runtime().setBool(name, value); }
  void setTrigger(std::string_view name) { runtime().setTrigger(name); }
  void resetTrigger(std::string_view name) { runtime().resetTrigger(name); }
  float getFloat(std::string_view name) { return runtime().getFloat(name); }
  int getInteger(std::string_view name) { return runtime().getInt(name); }
  bool getBool(std::string_view name) { return runtime().getBool(name); }
  int parameterId(std::string_view name) { return runtime().parameterId(name); }
  void setFloat(int id, float value) { runtime().setFloat(id, value); }
  void setBool(int id, bool value) { runtime().setBool(id, value); }
  void setInteger(int id, int value) { runtime().setInt(id, value); }
  void setTrigger(int id) { runtime().setTrigger(id); }
  void setSpeed(float s);
  void play(std::string_view state) { runtime().play(state); }
  std::string_view currentStateName() { return runtime().currentStateName(); }
  Animator& runtime();

  void Awake() override;
  void Update() override;

 private:
  void onAnimationEvent(std::string_view op, const AnimEventArg& arg) override;
  void applyPose();
  std::unique_ptr<Animator> animator_;
  Ref<SpriteRenderer> sprite_;
  std::string lastPicture_;
};

}  // namespace host

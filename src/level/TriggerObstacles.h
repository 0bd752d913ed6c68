#pragma once
// Hidden obstacles: targets that sleep (switched off, or left on but with their behaviour
// disabled) until the player first touches this trigger, then all wake at once. Later touches do
// nothing.
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "common/TriggerEvent.h"

class TriggerObstacles : public ::TriggerEvent {
 public:
  std::vector<host::Ref<host::GameObject>> targets;
  // Map data, which cannot point at objects: the targets' names, separated by commas, looked up
  // among this object's siblings and added to `targets`.
  std::string targetNames;
  bool disableTargetOnStart = true;
  std::vector<host::Ref<host::Component>> behaviours;  // the targets' behaviour components
  bool isWorked = false;

  template <class V>
  void fields(V& v) {
    v("targets", targets);
    v("targetNames", targetNames);
    v("disableTargetOnStart", disableTargetOnStart);
  }
  static void operations(host::OpTable<TriggerObstacles>& t) {
    t("OnContactPlayer", &TriggerObstacles::OnContactPlayer);
  }

  void Awake() override;
  void OnContactPlayer() override;

 private:
  void FindNamedTargets();
};

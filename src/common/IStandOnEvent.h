#pragma once
// Told every grounded frame that something stands on the object (springs, crumbling platforms,
// bridges, pressure switches). Receivers must tolerate the repeated calls.
namespace host {
class GameObject;
}

class IStandOnEvent {
 public:
  virtual ~IStandOnEvent() = default;
  virtual void StandOnEvent(host::GameObject* instigator) = 0;
};

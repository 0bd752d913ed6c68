#pragma once
// The game-flow events. The game manager raises them by scanning the scene, at the moment of the
// event, for every component of an active object that implements this interface. Listeners
// override only the events they care about; the rest stay empty.
class IListener {
 public:
  virtual ~IListener() = default;
  virtual void IPlay() {}
  virtual void ISuccess() {}
  virtual void IPause() {}
  virtual void IUnPause() {}
  virtual void IGameOver() {}
  virtual void IOnRespawn() {}
  virtual void IOnStopMovingOn() {}
  virtual void IOnStopMovingOff() {}
};

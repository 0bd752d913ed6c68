#pragma once
// Status effects an enemy can suffer: frozen by ice darts and mine blasts, burnt and shocked by
// special darts. Each takes the object that caused it.
namespace host {
class GameObject;
}

class ICanFreeze {
 public:
  virtual ~ICanFreeze() = default;
  virtual void Freeze(host::GameObject* instigator) = 0;
};

class ICanBurn {
 public:
  virtual ~ICanBurn() = default;
  virtual void Burning(float damage, host::GameObject* instigator) = 0;
};

class ICanShock {
 public:
  virtual ~ICanShock() = default;
  virtual void Shoking(float damage, host::GameObject* instigator) = 0;
};

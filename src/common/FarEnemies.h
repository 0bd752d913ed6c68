#pragma once
// How the level set-up puts the enemies far from the hero to sleep when a map is built: the level
// folder's SetActiveObjInRange installs it when its components are registered; without it every
// enemy stays awake.
#include "host/core/GameObject.h"

struct FarEnemies {
  static inline void (*Sleep)(host::GameObject* mapRoot, float distance) = nullptr;
};

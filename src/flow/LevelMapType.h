#pragma once
// Settings carried by each level map: the kind of level, unlimited lives, the touch-control
// layout and the story scene that may follow the finish.
#include <string>

#include "host/core/Component.h"
#include "host/core/GameObject.h"

class LevelMapType : public host::Component {
 public:
  enum class LEVELTYPE { Normal = 0, BossFight = 1 };
  enum class CONTROLLER { PLATFORM = 0, RUNNER = 1 };

  static inline host::Ref<LevelMapType> Instance;

  LEVELTYPE levelType = LEVELTYPE::Normal;
  bool playerNoLimitLife = false;
  CONTROLLER controllerType = CONTROLLER::PLATFORM;
  bool forceLoadScene = false;
  std::string sceneName = "story end game";
  // Enemies farther than this from the hero sleep (0: never); see SetActiveObjInRange.
  float enemyActiveDistance = 40;

  template <class V>
  void fields(V& v) {
    v("levelType", levelType);
    v("playerNoLimitLife", playerNoLimitLife);
    v("controllerType", controllerType);
    v("forceLoadScene", forceLoadScene);
    v("sceneName", sceneName);
    v("enemyActiveDistance", enemyActiveDistance);
  }

  void Awake() override;
  void OnDestroy() override;

  // Maps drawn in the level editor keep their settings as map properties ("levelType",
  // "playerNoLimitLife", "controllerType", "forceLoadScene", "sceneName", "enemyActiveDistance")
  // on the map root's
  // LevelMapSettings. Gives the map root its LevelMapType, made from those properties when it has
  // none; nullptr when the object is no level map at all. A bad property value is reported and the
  // field keeps its default.
  static LevelMapType* AttachTo(host::GameObject* mapRoot);
};


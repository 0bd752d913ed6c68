#pragma once
// Builds the chosen level inside the one level scene "Playing": a copy of the level-map template
// "LevelMap/Final Level/Level Map <levelPlaying>" (or the test map given with --map), unless the
// scene was laid out with its level inside already.
#include <string>

#include "host/core/Component.h"
#include "host/core/GameObject.h"

class LevelManager : public host::Component {
 public:
  static inline host::Ref<LevelManager> Instance;

  // Used when the game runs without the tuning object (test play of a single scene).
  host::Ref<host::GameObject> testLevelMap;
  // The scene's camera follower, found at start (its type belongs to the camera code).
  host::Ref<host::Component> Camera;

  template <class V>
  void fields(V& v) {
    v("testLevelMap", testLevelMap);
  }

  void Awake() override;
  void Start() override;
  void Update() override;  // --reload: watches the test map
  void OnDestroy() override;

  // "LevelMap/Final Level/Level Map " followed by the level number in decimal.
  static std::string LevelMapName(int level);
  // The map copy this manager built, or none.
  host::GameObject* builtMap() const { return builtMap_.get(); }

 private:
  host::Ref<host::GameObject> builtMap_;
};

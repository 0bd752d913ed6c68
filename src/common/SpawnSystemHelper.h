#pragma once
// The scene's spawn pool: switched-off copies of effect and projectile templates made once at
// level start, then handed out in turn. Callers place what they get and switch it off when done
// (or just leave it: the pool hands it out again in its turn). Nothing from the pool is destroyed
// during play, so effects cost no allocation.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/core/Component.h"
#include "host/core/GameObject.h"

class SpawnSystemHelper : public host::Component {
 public:
  static inline host::Ref<SpawnSystemHelper> Instance;

  std::vector<host::Ref<host::GameObject>> objectsToPreload;
  std::vector<int> objectsToPreloadTimes;
  // Kept for the level data; this engine has no editor object listing to hide the copies from.
  bool hideObjectsInHierarchy = false;
  bool allObjectsLoaded = false;
  // Keyed by the template's identity (its instance id), so equal-looking templates pool apart.
  std::unordered_map<int64_t, std::vector<host::Ref<host::GameObject>>> instantiatedObjects;
  std::unordered_map<int64_t, int> poolCursors;

  template <class V>
  void fields(V& v) {
    v("objectsToPreload", objectsToPreload);
    v("objectsToPreloadTimes", objectsToPreloadTimes);
    v("hideObjectsInHierarchy", hideObjectsInHierarchy);
  }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The next copy of `sourceObj`, switched on when `activateObject`; nullptr (and an error line)
  // when the template was never preloaded.
  static host::GameObject* GetNextObject(host::GameObject* sourceObj, bool activateObject = true);
  // Adds `poolSize` switched-off copies of the template; preloading again appends more.
  static void PreloadObject(host::GameObject* sourceObj, int poolSize);
  // Preloads `poolSize` copies unless the template is pooled already: for objects that bring
  // their own effects and shots (an enemy's hit sparks and bullets), called once at their start.
  static void EnsurePreloaded(host::GameObject* sourceObj, int poolSize);
  // Destroys every copy of the template and forgets it.
  static void UnloadObjects(host::GameObject* sourceObj);
  static bool AllObjectsLoaded();
};

#pragma once
// The frame loop and the object world.
//
// One frame: input → fixed steps (accumulated scaled time at 50 Hz: physics step, FixedUpdate,
// trigger and collision reactions) → Update → timed sequences and delayed calls → LateUpdate →
// render → end-of-frame waits → deferred destruction → scene switch.
//
// Semantics the game relies on: creating or copying an object runs Awake on all its components at
// once and OnEnable on those of active objects; Start runs before the component's first Update (or
// FixedUpdate), once it is active and enabled; destruction is deferred to the end of the frame and
// references then read as none; deactivating an object stops its coroutines while delayed calls
// survive; objects marked persistent survive scene loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Scene.h"

namespace host {

// A service that takes part in the frame (physics, rendering, audio, input...). Every hook is
// optional.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void frameStart() {}         // before the fixed steps (input)
  virtual void physicsStep(float) {}   // the simulation step, inside each fixed step
  virtual void physicsReactions() {}   // trigger and collision callbacks, after FixedUpdate
  virtual void render() {}
  virtual void frameEnd() {}           // after end-of-frame waits and destruction
  virtual void sceneWillUnload() {}    // before the objects of the old scene are destroyed
};

class Engine {
 public:
  static Engine& instance();
  // The engine if one runs, else null; never builds one (for destructors that may run after
  // reset(), which must not start a second engine).
  static Engine* ifRunning();
  // Destroys every object and scene and resets the clocks: a fresh world (tests).
  static void reset();

  // ---- Scenes
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  Scene& templates() { return *templates_; }  // inactive trees kept as templates; never run

  // ---- Objects
  // A new live object in the active scene (or under `parent`).
  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  // Deep copy of any tree (a template or a live object) into the active scene, brought to life.
  GameObject* instantiate(const GameObject& source, GameObject* parent = nullptr);
  GameObject* instantiate(const GameObject& source, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  // Deep copy into a given scene without bringing it to life (loaders, templates).
  GameObject* copyTree(const GameObject& source, Scene& into, GameObject* parent);
  // Runs Awake / OnEnable for a tree that was built in a running scene.
  void bringToLife(GameObject* root);
  void destroy(GameObject* object, float delaySeconds = 0);
  void destroy(Component* component);
  void dontDestroyOnLoad(GameObject* object);

  // ---- Queries over the running scenes (active, then persistent), objects active in hierarchy.
  template <class T>
  T* findObjectOfType() const {
    for (const Scene* s : {active_.get(), persistent_.get()})
      for (const auto& o : s->objects())
        if (o->activeInHierarchy() && !o->destroyQueued())
          if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  // Appends every component of T (class or interface) on active objects, in scene order.
  template <class T>
  void findObjectsOfType(std::vector<T*>& out) const {
    for (const Scene* s : {active_.get(), persistent_.get()})
      for (const auto& o : s->objects())
        if (o->activeInHierarchy() && !o->destroyQueued()) o->getComponents(out);
  }
  GameObject* find(std::string_view nameOrPath) const;
  GameObject* findWithTag(std::string_view tag) const;

  // ---- The frame
  void addModule(EngineModule* module);
  void removeModule(EngineModule* module);
  // Advances one frame by `unscaledDelta` seconds of real time (capped).
  void frame(float unscaledDelta);
  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }
  // Runs `fn` and logs instead of letting an exception escape (the barrier around every callback).
  template <class Fn>
  static void guarded(const char* what, const Component* c, Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      logException(what, c, e.what());
    } catch (...) {
      logException(what, c, "unknown exception");
    }
  }
  static void logException(const char* what, const Component* c, const char* message);

  // ---- Scene switching (the scene manager asks; the switch happens at the end of the frame)
  using SceneBuilder = std::function<bool(Scene& into, const std::string& name)>;
  void setSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
  void requestSceneSwitch(std::string name, int buildIndex);
  // Replaces the active scene now (between frames; also used by tests).
  bool switchSceneNow(const std::string& name, int buildIndex);

  // ---- Internals used by GameObject / Component
  void componentEnabled(Component* c);
  void componentDisabled(Component* c);
  void objectDeactivating(GameObject* o);

 private:
  Engine();
  void runFixedStep();
  void runPendingStarts();
  template <class Fn>
  void runHookList(int list, Fn&& call);
  void processDestroyQueue();
  void destroyNow(GameObject* o);
  void callDisableAndDestroy(GameObject* o);
  void compactHookList(int list);
  void joinHookLists(Component* c);

  std::unique_ptr<Scene> active_, persistent_, templates_;
  std::vector<EngineModule*> modules_;
  std::vector<Component*> hooks_[3];
  bool hookHoles_[3] = {false, false, false};
  std::vector<Ref<Component>> pendingStarts_;
  struct DelayedDestroy {
    Ref<GameObject> object;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  double fixedAccumulator_ = 0;
  bool quit_ = false;
  SceneBuilder builder_;
  struct SceneRequest {
    std::string name;
    int buildIndex = -1;
    bool pending = false;
  } sceneRequest_;
};

}  // namespace host

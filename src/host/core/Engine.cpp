#include "host/core/Engine.h"

#include <algorithm>

#include "host/core/Log.h"
#include "host/core/Scheduler.h"
#include "host/core/Time.h"

namespace host {

namespace {
// These index hooks_, hookHoles_ and Wiring::hookIndex, and joinHookLists builds its array in the
// same order.
constexpr int kUpdate = 0, kLate = 1, kFixed = 2;
std::unique_ptr<Engine>& holder() {
  static std::unique_ptr<Engine> e;
  return e;
}
}  // namespace

Engine& Engine::instance() {
  auto& e = holder();
  if (!e) e.reset(new Engine());
  return *e;
}

Engine* Engine::ifRunning() { return holder().get(); }

Engine::Engine()
    : active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("Persistent", -1)),
      templates_(std::make_unique<Scene>("Templates", -1, false)) {
  for (auto& list : hooks_) list.reserve(1024);
  pendingStarts_.reserve(256);
  destroyObjects_.reserve(256);
  destroyComponents_.reserve(64);
  delayedDestroys_.reserve(64);
}

void Engine::reset() {
  auto& e = holder();
  if (e) {
    Engine& eng = *e;
    // The callbacks run while the engine is still held, so an OnDestroy that calls instance() gets
    // this engine and does not build another.
    for (Scene* s : {eng.active_.get(), eng.persistent_.get()}) {
      std::vector<GameObject*> roots;
      s->roots(roots);
      for (GameObject* r : roots) eng.callDisableAndDestroy(r);
    }
  }
  Scheduler::instance().clear();
  e.reset();
  Time::reset();
}

void Engine::logException(const char* what, const Component* c, const char* message) {
  std::string where;
  if (c && c->gameObject()) where = " in " + c->type().name + " on '" + c->gameObject()->path() + "'";
  Log::error(std::string("exception during ") + what + where + ": " + message);
}

// ---------------------------------------------------------------- objects

GameObject* Engine::createObject(std::string name, GameObject* parent) {
  Scene& scene = parent && parent->scene() ? *parent->scene() : *active_;
  GameObject* o = scene.createObject(std::move(name));
  if (parent) o->setParent(parent, false);
  o->setLiveRecursive(scene.runs(), &scene);
  return o;
}

// Copies in two passes: first the objects and components, noting each original and its copy in the
// map, then the references between them. A reference can lead to a part that is copied later, so
// it cannot be settled during the first pass.
GameObject* Engine::copyTree(const GameObject& source, Scene& into, GameObject* parent) {
  std::unordered_map<const Object*, Object*> map;
  std::vector<std::pair<Component*, const TypeInfo*>> copied;
  std::function<GameObject*(const GameObject&, GameObject*)> copy = [&](const GameObject& src, GameObject* p) {
    GameObject* o = into.createObject(src.name());
    map[&src] = o;
    o->tag_ = src.tag_;
    o->layer_ = src.layer_;
    o->activeSelf_ = src.activeSelf_;
    o->transform_.localPosition_ = src.transform_.localPosition_;
    o->transform_.localEuler_ = src.transform_.localEuler_;
    o->transform_.localRotation_ = src.transform_.localRotation_;
    o->transform_.localScale_ = src.transform_.localScale_;
    if (p) {
      o->parent_ = p;
      p->children_.push_back(o);
    }
    for (const auto& c : src.components_) {
      if (c->wiring_.destroyQueued) continue;
      const TypeInfo& t = c->type();
      if (!t.clone) {
        Log::error("component '" + t.name + "' on '" + src.path() + "' cannot be copied");
        continue;
      }
      std::unique_ptr<Component> dup = t.clone(*c);
      dup->gameObject_ = o;
      dup->type_ = &t;
      map[c.get()] = dup.get();
      copied.emplace_back(dup.get(), &t);
      o->components_.push_back(std::move(dup));
      o->forgetLookups();
    }
    for (const GameObject* child : src.children_)
      if (!child->destroyQueued_) copy(*child, o);
    return o;
  };
  GameObject* root = copy(source, nullptr);
  // References that led inside the source tree now lead inside the copy.
  RefRepointer repointer(map);
  for (auto& [c, t] : copied)
    if (t->repoint) t->repoint(*c, repointer);
  // Attached only now, so that the copy is not met as a child of the source when parent lies
  // inside the source tree.
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(root);
    if (parent->scene_ && parent->scene_ != &into) into.moveTree(root, *parent->scene_);
  }
  root->transform_.touch();
  return root;
}

void Engine::bringToLife(GameObject* root) {
  Scene* scene = root->scene();
  if (!scene || !scene->runs()) return;
  root->setLiveRecursive(true, scene);
  // Awake on every component (even on inactive objects), then OnEnable on the active ones, object
  // by object.
  std::function<void(GameObject*)> wake = [&](GameObject* o) {
    bool active = o->activeInHierarchy();
    // Awake may add components or children, so the loops use an index and read the size again on
    // every turn.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->wiring_.awoken) {
        // Set before the call, so a nested bringToLife from within Awake does not wake the
        // component twice.
        c->wiring_.awoken = true;
        guarded("Awake", c, [c] { c->Awake(); });
      }
      if (active && c->enabled_ && !c->wiring_.destroyQueued && o->activeInHierarchy()) componentEnabled(c);
    }
    for (size_t i = 0; i < o->children_.size(); ++i) wake(o->children_[i]);
  };
  wake(root);
}

GameObject* Engine::instantiate(const GameObject& source, GameObject* parent) {
  Scene& into = parent && parent->scene() ? *parent->scene() : *active_;
  GameObject* root = copyTree(source, into, parent);
  bringToLife(root);
  return root;
}

GameObject* Engine::instantiate(const GameObject& source, Vec3 position, Quat rotation, GameObject* parent) {
  Scene& into = parent && parent->scene() ? *parent->scene() : *active_;
  GameObject* root = copyTree(source, into, parent);
  // Placed before bringToLife, so Awake and OnEnable already see the final position and rotation.
  root->transform().setPosition(position);
  root->transform().setRotation(rotation);
  bringToLife(root);
  return root;
}

void Engine::destroy(GameObject* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds > 0) {
    // The object is not marked yet and stays usable until its time comes. A delay of 2 asked for
    // at time 10 falls due at 12 on the scaled clock, which stands still while the time scale is
    // 0.
    delayedDestroys_.push_back({object, Time::time() + delaySeconds});
    return;
  }
  if (object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyObjects_.push_back(object);
}

void Engine::destroy(Component* component) {
  if (!component || component->wiring_.destroyQueued) return;
  destroyComponents_.push_back(component);
  // Marked at once so that queries stop returning it, as the object's own removal does at the end.
  component->wiring_.destroyQueued = true;
  if (GameObject* o = component->gameObject()) o->forgetLookups();
}

void Engine::dontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object->root();
  if (root->scene() && root->scene() != persistent_.get()) root->scene()->moveTree(root, *persistent_);
  root->persistent_ = true;
}

GameObject* Engine::find(std::string_view nameOrPath) const {
  for (const Scene* s : {active_.get(), persistent_.get()})
    if (GameObject* o = s->find(nameOrPath); o && o->activeInHierarchy()) return o;
  return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  for (const Scene* s : {active_.get(), persistent_.get()})
    for (const auto& o : s->objects())
      if (o->compareTag(tag) && o->activeInHierarchy() && !o->destroyQueued()) return o.get();
  return nullptr;
}

// ---------------------------------------------------------------- enable / disable

void Engine::componentEnabled(Component* c) {
  auto& w = c->wiring_;
  if (w.enabledCalled || w.destroyQueued) return;
  // Set before OnEnable, so a nested enable returns at once and a setEnabled(false) inside it gets
  // its matching OnDisable.
  w.enabledCalled = true;
  guarded("OnEnable", c, [c] { c->OnEnable(); });
  if (!w.enabledCalled) return;  // OnEnable turned it off again
  // A component joins the per-frame lists once it has started, so the lists hold only started
  // components and the frame loop needs no check.
  if (w.started) {
    joinHookLists(c);
  } else if (!w.startQueued) {
    w.startQueued = true;
    pendingStarts_.push_back(c);
  }
}

void Engine::joinHookLists(Component* c) {
  auto& w = c->wiring_;
  const TypeInfo& t = c->type();
  const bool has[3] = {t.hasUpdate, t.hasLateUpdate, t.hasFixedUpdate};
  for (int l = 0; l < 3; ++l)
    if (has[l] && w.hookIndex[l] < 0) {
      w.hookIndex[l] = static_cast<int>(hooks_[l].size());
      hooks_[l].push_back(c);
    }
}

void Engine::componentDisabled(Component* c) {
  auto& w = c->wiring_;
  if (!w.enabledCalled) return;
  w.enabledCalled = false;
  for (int l = 0; l < 3; ++l)
    if (w.hookIndex[l] >= 0) {
      // The slot is emptied, not erased, since runHookList may be in the middle of this list and
      // the other components' hookIndex values must stay right.
      hooks_[l][w.hookIndex[l]] = nullptr;
      hookHoles_[l] = true;
      w.hookIndex[l] = -1;
    }
  guarded("OnDisable", c, [c] { c->OnDisable(); });
}

void Engine::objectDeactivating(GameObject* o) {
  for (const auto& c : o->components_) Scheduler::instance().stopAll(c.get());
}

// ---------------------------------------------------------------- the frame

void Engine::addModule(EngineModule* module) {
  if (std::find(modules_.begin(), modules_.end(), module) == modules_.end()) modules_.push_back(module);
}
void Engine::removeModule(EngineModule* module) {
  modules_.erase(std::remove(modules_.begin(), modules_.end(), module), modules_.end());
}

void Engine::runPendingStarts() {
  // Start may enable further components, which queue behind; an index loop takes them too.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].get();
    if (!c) continue;
    c->wiring_.startQueued = false;
    if (c->wiring_.started || !c->isActiveAndEnabled()) continue;  // queued again when enabled
    // Set before Start, so a component that turns itself off and on inside it joins the lists
    // through componentEnabled and is not queued for a second Start.
    c->wiring_.started = true;
    guarded("Start", c, [c] { c->Start(); });
    if (c->wiring_.enabledCalled) joinHookLists(c);
  }
  pendingStarts_.clear();
}

template <class Fn>
void Engine::runHookList(int list, Fn&& call) {
  auto& hooks = hooks_[list];
  // Components enabled during the pass join at the end and wait for the next frame.
  const size_t count = hooks.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = hooks[i];
    if (c) call(c);
  }
  if (hookHoles_[list]) compactHookList(list);
}

// Closes the gaps while keeping the order and renumbers what moves: A, null, C becomes A, C, and
// C's index goes from 2 to 1. It must not run during a pass over the same list, which would then
// skip entries.
void Engine::compactHookList(int list) {
  auto& hooks = hooks_[list];
  size_t out = 0;
  for (size_t i = 0; i < hooks.size(); ++i) {
    Component* c = hooks[i];
    if (!c) continue;
    c->wiring_.hookIndex[list] = static_cast<int>(out);
    hooks[out++] = c;
  }
  hooks.resize(out);
  hookHoles_[list] = false;
}

void Engine::runFixedStep() {
  Time::state().inFixed = true;
  Time::state().fixedTime += Time::state().fixedDelta;
  // Done in each step, so a component started here gets its Start before its FixedUpdate in the
  // same step.
  runPendingStarts();
  for (EngineModule* m : modules_) m->physicsStep(Time::state().fixedDelta);
  runHookList(kFixed, [](Component* c) { guarded("FixedUpdate", c, [c] { c->FixedUpdate(); }); });
  for (EngineModule* m : modules_) m->physicsReactions();
  Time::state().inFixed = false;
}

void Engine::frame(float unscaledDelta) {
  auto& t = Time::state();
  float dt = std::clamp(unscaledDelta, 0.0f, t.maxDelta);
  t.unscaledDelta = dt;
  t.delta = dt * Time::timeScale() * t.gameSpeed;
  t.unscaledTime += dt;
  t.realTime += dt;
  t.time += t.delta;
  ++t.frame;

  for (EngineModule* m : modules_) m->frameStart();

  fixedAccumulator_ += t.delta;
  while (fixedAccumulator_ >= t.fixedDelta) {
    fixedAccumulator_ -= t.fixedDelta;
    runFixedStep();
  }
  // The physics clock never runs ahead of the frame clock.
  t.fixedTime = std::min(t.fixedTime, t.time);

  runPendingStarts();
  runHookList(kUpdate, [](Component* c) { guarded("Update", c, [c] { c->Update(); }); });
  Scheduler::instance().resumeFrame();
  runHookList(kLate, [](Component* c) { guarded("LateUpdate", c, [c] { c->LateUpdate(); }); });

  for (EngineModule* m : modules_) m->render();
  Scheduler::instance().resumeEndOfFrame();

  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].due <= t.time) {
      destroy(delayedDestroys_[i].object.get());
      delayedDestroys_[i] = delayedDestroys_.back();
      delayedDestroys_.pop_back();
    } else {
      ++i;
    }
  }
  processDestroyQueue();
  for (EngineModule* m : modules_) m->frameEnd();

  if (sceneRequest_.pending) {
    sceneRequest_.pending = false;
    switchSceneNow(sceneRequest_.name, sceneRequest_.buildIndex);
  }
}

// ---------------------------------------------------------------- destruction

void Engine::callDisableAndDestroy(GameObject* o) {
  Scheduler& sched = Scheduler::instance();
  // Runs the callbacks and marks the tree without freeing anything, parents before children. Timed
  // work is stopped before OnDestroy.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    componentDisabled(c);
    sched.stopAll(c);
    sched.cancelInvoke(c, {});
    if (c->wiring_.awoken) {
      // Cleared first, so OnDestroy runs once even if the tree is visited again, and not at all
      // for a component that never had Awake.
      c->wiring_.awoken = false;
      guarded("OnDestroy", c, [c] { c->OnDestroy(); });
    }
    c->wiring_.destroyQueued = true;
  }
  o->forgetLookups();
  o->destroyQueued_ = true;
  for (size_t i = 0; i < o->children_.size(); ++i) callDisableAndDestroy(o->children_[i]);
}

void Engine::destroyNow(GameObject* o) {
  callDisableAndDestroy(o);
  if (o->scene()) o->scene()->eraseTree(o);
}

void Engine::processDestroyQueue() {
  // OnDestroy may ask for more destruction; the index loops take it in the same pass.
  for (size_t i = 0; i < destroyComponents_.size(); ++i) {
    Component* c = destroyComponents_[i].get();
    // Gone already if its object was freed in the meantime: a component queued during the object
    // loop below waits here for the next frame.
    if (!c) continue;
    GameObject* o = c->gameObject();
    componentDisabled(c);
    Scheduler::instance().stopAll(c);
    Scheduler::instance().cancelInvoke(c, {});
    if (c->wiring_.awoken) {
      c->wiring_.awoken = false;
      guarded("OnDestroy", c, [c] { c->OnDestroy(); });
    }
    auto& list = o->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
    o->forgetLookups();
  }
  destroyComponents_.clear();
  for (size_t i = 0; i < destroyObjects_.size(); ++i) {
    GameObject* o = destroyObjects_[i].get();
    if (!o) continue;
    destroyNow(o);
  }
  destroyObjects_.clear();
  for (int l = 0; l < 3; ++l)
    if (hookHoles_[l]) compactHookList(l);
}

// ---------------------------------------------------------------- scenes

void Engine::requestSceneSwitch(std::string name, int buildIndex) {
  // Only noted here; a second request in the same frame replaces the first.
  sceneRequest_.name = std::move(name);
  sceneRequest_.buildIndex = buildIndex;
  sceneRequest_.pending = true;
}

bool Engine::switchSceneNow(const std::string& name, int buildIndex) {
  for (EngineModule* m : modules_) m->sceneWillUnload();
  std::vector<GameObject*> roots;
  active_->roots(roots);
  for (GameObject* r : roots) callDisableAndDestroy(r);
  for (int l = 0; l < 3; ++l)
    if (hookHoles_[l]) compactHookList(l);
  // The old scene is freed here, after its callbacks have run and its list slots are empty. The
  // builder then works with the new scene already active.
  active_ = std::make_unique<Scene>(name, buildIndex);
  bool ok = true;
  if (builder_) ok = builder_(*active_, name);
  roots.clear();
  active_->roots(roots);
  // Waking starts after the builder has finished, so each Awake runs with the built scene in
  // place. This also happens when the builder returned false.
  for (GameObject* r : roots) bringToLife(r);
  return ok;
}

}  // namespace host

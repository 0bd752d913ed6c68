#include "host/core/Scene.h"

#include <functional>

namespace host {

Scene::~Scene() {
  // Children before parents is not needed: objects only hold plain links to each other.
  objects_.clear();
}

GameObject* Scene::createObject(std::string name) {
  auto o = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = o.get();
  raw->scene_ = this;
  take(std::move(o));
  return raw;
}

void Scene::take(std::unique_ptr<GameObject> o) {
  o->sceneIndex_ = objects_.size();
  o->scene_ = this;
  objects_.push_back(std::move(o));
}

std::unique_ptr<GameObject> Scene::release(GameObject* o) {
  size_t i = o->sceneIndex_;
  std::unique_ptr<GameObject> out = std::move(objects_[i]);
  if (i + 1 != objects_.size()) {
    objects_[i] = std::move(objects_.back());
    objects_[i]->sceneIndex_ = i;
  }
  objects_.pop_back();
  return out;
}

void Scene::roots(std::vector<GameObject*>& out) const {
  for (const auto& o : objects_)
    if (!o->parent()) out.push_back(o.get());
}

GameObject* Scene::findRoot(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->parent() && o->name() == name) return o.get();
  return nullptr;
}

GameObject* Scene::find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    GameObject* root = findRoot(nameOrPath.substr(0, slash));
    return root ? root->findChild(nameOrPath.substr(slash + 1)) : nullptr;
  }
  for (const auto& o : objects_)
    if (o->name() == nameOrPath && !o->destroyQueued()) return o.get();
  return nullptr;
}

void Scene::moveTree(GameObject* root, Scene& to) {
  if (&to == this) return;
  std::function<void(GameObject*)> move = [&](GameObject* o) {
    to.take(release(o));
    o->scene_ = &to;
    for (GameObject* c : o->children()) move(c);
  };
  move(root);
}

void Scene::eraseTree(GameObject* root) {
  // Collect first: releasing reorders the list.
  std::vector<GameObject*> doomed;
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    doomed.push_back(o);
    for (GameObject* c : o->children()) collect(c);
  };
  collect(root);
  if (GameObject* p = root->parent()) {
    auto& siblings = p->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), root));
    root->parent_ = nullptr;
  }
  std::vector<std::unique_ptr<GameObject>> owned;
  owned.reserve(doomed.size());
  for (GameObject* o : doomed) owned.push_back(release(o));
  // Components go before their objects so that a component's destructor still sees its object.
  for (auto& o : owned) {
    o->components_.clear();
    o->forgetLookups();
  }
}

}  // namespace host

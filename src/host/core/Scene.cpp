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

namespace {
// Depth first, each object before its children: the order the tree is torn down in.
void collectTree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (GameObject* c : o->children()) collectTree(c, out);
}
}  // namespace

void Scene::eraseTree(GameObject* root) {
  // The lists are kept between calls, so destroying mid-level allocates nothing once they have
  // grown; a call made while another one tears down (from a destructor) gets lists of its own.
  std::vector<GameObject*> nestedDoomed;
  std::vector<std::unique_ptr<GameObject>> nestedOwned;
  const bool nested = erasing_;
  std::vector<GameObject*>& doomed = nested ? nestedDoomed : doomedScratch_;
  std::vector<std::unique_ptr<GameObject>>& owned = nested ? nestedOwned : ownedScratch_;
  erasing_ = true;
  // Collect first: releasing reorders the list.
  doomed.clear();
  collectTree(root, doomed);
  if (GameObject* p = root->parent()) {
    auto& siblings = p->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), root));
    root->parent_ = nullptr;
  }
  owned.clear();
  owned.reserve(doomed.size());
  for (GameObject* o : doomed) owned.push_back(release(o));
  // Components go before their objects so that a component's destructor still sees its object.
  for (auto& o : owned) {
    o->components_.clear();
    o->forgetLookups();
  }
  owned.clear();
  doomed.clear();
  erasing_ = nested;
}

}  // namespace host

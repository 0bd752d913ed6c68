#pragma once
// A scene owns its game objects (a flat list; the tree is in the objects' parent links).
#include <memory>
#include <string>
#include <vector>

#include "host/core/GameObject.h"

namespace host {

class Scene {
 public:
  explicit Scene(std::string name, int buildIndex = -1, bool runs = true)
      : name_(std::move(name)), buildIndex_(buildIndex), runs_(runs) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  void setIdentity(std::string name, int buildIndex) { name_ = std::move(name); buildIndex_ = buildIndex; }
  // Objects of a scene that runs get their hooks called; the template store does not run.
  bool runs() const { return runs_; }

  // A new, empty object owned by this scene (not yet live: the engine brings it to life).
  GameObject* createObject(std::string name);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  void roots(std::vector<GameObject*>& out) const;
  GameObject* findRoot(std::string_view name) const;
  // Finds an object by name anywhere (first found), or by a "Root/Child" path.
  GameObject* find(std::string_view nameOrPath) const;
  size_t objectCount() const { return objects_.size(); }

  // Moves a whole tree (root and descendants) to another scene.
  void moveTree(GameObject* root, Scene& to);
  // Deletes a tree at once; the engine calls this at the end of a frame.
  void eraseTree(GameObject* root);

 private:
  void take(std::unique_ptr<GameObject> o);
  std::unique_ptr<GameObject> release(GameObject* o);

  std::string name_;
  int buildIndex_;
  bool runs_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  // eraseTree's lists, kept so that destroying allocates nothing once they have grown.
  std::vector<GameObject*> doomedScratch_;
  std::vector<std::unique_ptr<GameObject>> ownedScratch_;
  bool erasing_ = false;
};

}  // namespace host

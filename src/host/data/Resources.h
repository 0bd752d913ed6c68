#pragma once
// The resource registry: maps resource paths to files and keeps the templates built from them.
// Paths are relative to the assets folder without an ending ("prefabs/fx/JumpDust"), or names
// registered by a provider or listed in assets/resources.json ("LevelMap/Final Level/Level Map 12",
// spaces allowed). A missing resource is an answer, none, not a crash.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class GameObject;

class Resources {
 public:
  // Folders searched for files, in order (the source assets, then the build's generated assets).
  static void setRoots(std::vector<std::string> roots);
  static const std::vector<std::string>& roots();
  // The full path of an asset file, or "" when no root has it.
  static std::string findFile(std::string_view relativePath);

  // A template (an inactive object tree, never run) by resource path, built once; nullptr if none.
  static GameObject* loadTemplate(std::string_view path);
  // Providers build templates for names under a prefix (the level-map loader registers one).
  using Provider = std::function<GameObject*(std::string_view name)>;
  static void addProvider(std::string prefix, Provider provider);
  // A resource name that stands for a file (from assets/resources.json or code).
  static void addAlias(std::string name, std::string relativeFile);
  static std::string aliasFile(std::string_view name);
  // Reads assets/resources.json ({"name": "relative/file", ...}) from the first root that has it.
  static void loadAliases();
  // Registers an already built template under a name.
  static void putTemplate(std::string name, GameObject* root);
  // Forgets templates and providers (tests).
  static void clear();
};

}  // namespace host

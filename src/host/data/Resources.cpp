#include "host/data/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "host/core/Engine.h"
#include "host/core/FileRead.h"
#include "host/core/Log.h"
#include "host/data/PrefabLoader.h"

namespace host {
namespace {
namespace fs = std::filesystem;

struct ResourceState {
  std::vector<std::string> roots;
  std::map<std::string, Ref<GameObject>, std::less<>> templates;
  std::vector<std::pair<std::string, Resources::Provider>> providers;
  std::map<std::string, std::string, std::less<>> aliases;
  // Names already warned about, so a name asked for repeatedly gives one warning; the lookup
  // itself is still retried.
  std::set<std::string, std::less<>> missingLogged;
  std::set<std::string, std::less<>> loading;  // guards against prefabs that contain themselves
};
ResourceState& resourceState() {
  static ResourceState s;
  return s;
}
}  // namespace

void Resources::setRoots(std::vector<std::string> roots) { resourceState().roots = std::move(roots); }
const std::vector<std::string>& Resources::roots() { return resourceState().roots; }

std::string Resources::findFile(std::string_view relativePath) {
  std::error_code ec;
  fs::path rel(relativePath);
  if (rel.is_absolute()) return fs::exists(rel, ec) ? rel.string() : std::string();
  for (const auto& root : resourceState().roots) {
    fs::path p = fs::path(root) / rel;
    // The first root that holds the file wins, so an earlier root hides the same path in a later
    // one.
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

void Resources::addProvider(std::string prefix, Provider provider) {
  resourceState().providers.emplace_back(std::move(prefix), std::move(provider));
}

void Resources::addAlias(std::string name, std::string relativeFile) {
  resourceState().aliases[std::move(name)] = std::move(relativeFile);
}

std::string Resources::aliasFile(std::string_view name) {
  auto it = resourceState().aliases.find(name);
  return it == resourceState().aliases.end() ? std::string() : it->second;
}

void Resources::loadAliases() {
  std::string file = findFile("resources.json");
  if (file.empty()) return;
  std::string text, problem;
  if (!readWholeFile(file, file_cap::kData, text, problem)) {
    Log::error(file + ": cannot be read: " + problem);
    return;
  }
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::error(file + ": malformed JSON (expected {\"resource name\": \"file\"})");
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it->is_string()) {
      Log::error(file + ": resource '" + it.key() + "' must name a file");
      continue;
    }
    addAlias(it.key(), it->get<std::string>());
  }
}

void Resources::putTemplate(std::string name, GameObject* root) { resourceState().templates[std::move(name)] = root; }

GameObject* Resources::loadTemplate(std::string_view path) {
  ResourceState& s = resourceState();
  if (auto it = s.templates.find(path); it != s.templates.end()) {
    // An entry whose Ref gives null falls through and is built again.
    if (GameObject* t = it->second.get()) return t;
  }
  if (s.loading.count(path)) {
    Log::error("resource '" + std::string(path) + "' contains itself");
    return nullptr;
  }
  std::string name(path);
  s.loading.insert(name);
  GameObject* built = nullptr;
  // Providers run in registration order; rfind from position 0 is a starts-with test, and a null
  // result passes the name on to the next match.
  for (auto& [prefix, provider] : s.providers)
    if (name.rfind(prefix, 0) == 0) {
      built = provider(name);
      if (built) break;
    }
  if (!built) {
    std::string rel = aliasFile(name);
    if (rel.empty()) rel = name;
    std::string file = findFile(rel);
    // "prefabs/fx/JumpDust" has no ending, so when not found it is retried as
    // "prefabs/fx/JumpDust.json"; a name with an ending is taken as written.
    if (file.empty() && fs::path(rel).extension().empty()) file = findFile(rel + ".json");
    if (!file.empty() && fs::path(file).extension() == ".json")
      built = PrefabLoader::buildFromFile(file, Engine::instance().templates());
    else if (!file.empty()) {
      // Another file kind: a provider registered for its ending may build it.
      for (auto& [prefix, provider] : s.providers)
        if (prefix == fs::path(file).extension().string()) {
          // Here the provider gets the path of the found file, not the resource name.
          built = provider(file);
          if (built) break;
        }
    }
  }
  // Must come before both returns below, or a failed name would be reported as containing itself
  // on the next try.
  s.loading.erase(name);
  if (!built) {
    if (s.missingLogged.insert(name).second) Log::warning("resource '" + name + "' not found");
    return nullptr;
  }
  s.templates[name] = built;
  return built;
}

// The roots are kept, so files can still be found, but aliases and providers have to be added
// again.
void Resources::clear() {
  ResourceState& s = resourceState();
  s.templates.clear();
  s.providers.clear();
  s.aliases.clear();
  s.missingLogged.clear();
  s.loading.clear();
}

}  // namespace host

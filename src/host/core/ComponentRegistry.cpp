#include <map>
#include <stdexcept>

#include "host/core/TypeInfo.h"

namespace host {
namespace {
std::map<std::string, TypeInfo*, std::less<>>& types() {
  static std::map<std::string, TypeInfo*, std::less<>> t;
  return t;
}
}  // namespace

void ComponentRegistry::add(TypeInfo& type) {
  auto [it, added] = types().emplace(type.name, &type);
  if (added || it->second == &type) return;  // registering the same class again is harmless
  // Data files name components by this name alone: a second class under it would silently take
  // the first one's place in every prefab and scene.
  throw std::logic_error("two component classes are registered as '" + type.name + "': " +
                         it->second->className + " and " + type.className);
}

const TypeInfo* ComponentRegistry::find(std::string_view name) {
  auto it = types().find(name);
  return it == types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> ComponentRegistry::all() {
  std::vector<const TypeInfo*> out;
  for (auto& [name, t] : types()) out.push_back(t);
  return out;
}

}  // namespace host

#include <map>

#include "host/core/TypeInfo.h"

namespace host {
namespace {
std::map<std::string, TypeInfo*, std::less<>>& types() {
  static std::map<std::string, TypeInfo*, std::less<>> t;
  return t;
}
}  // namespace

void ComponentRegistry::add(TypeInfo& type) { types()[type.name] = &type; }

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

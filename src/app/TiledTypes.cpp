#include "app/TiledTypes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/TypeInfo.h"
#include "host/data/Resources.h"

namespace app {
namespace {
namespace fs = std::filesystem;
using host::FieldValue;
using Json = nlohmann::ordered_json;

constexpr const char* kProjectFile = "ridgeline.tiled-project";
constexpr const char* kObjectTypesFile = "objecttypes.xml";

// One member of a prefab's class: the property a map sets ("Component.field").
struct Member {
  std::string name;
  FieldValue field;
};
struct PrefabClass {
  std::string name;  // the prefab's path under prefabs/, as an object's type names it
  std::vector<Member> members;
};

// Numbers as the editor writes them: whole numbers without a fraction, others in short form.
Json number(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return std::stod(buf);
}
std::string numberText(double v) { return number(v).dump(); }

std::string colourText(const float c[4]) {
  auto channel = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", channel(c[3]), channel(c[0]), channel(c[1]), channel(c[2]));
  return buf;
}

const char* vectorClass(FieldValue::Kind kind) { return kind == FieldValue::Kind::Vec2 ? "Vec2" : "Vec3"; }

Json vectorValue(const FieldValue& f) {
  Json v = Json::object();
  v["x"] = number(f.parts[0]);
  v["y"] = number(f.parts[1]);
  if (f.kind == FieldValue::Kind::Vec3) v["z"] = number(f.parts[2]);
  return v;
}

// The editor's type name, the value and (enumerations and vectors) the custom type of a field.
struct Typed {
  const char* type;
  Json value;
  std::string propertyType;
};
Typed typed(const FieldValue& f) {
  switch (f.kind) {
    case FieldValue::Kind::Bool: return {"bool", f.number != 0, ""};
    case FieldValue::Kind::Int: return {"int", number(f.number), ""};
    case FieldValue::Kind::Real: return {"float", number(f.number), ""};
    case FieldValue::Kind::Text: return {"string", f.text, ""};
    case FieldValue::Kind::Enumeration: return {"int", number(f.number), f.enumeration.typeName};
    case FieldValue::Kind::Vec2:
    case FieldValue::Kind::Vec3: return {"class", vectorValue(f), vectorClass(f.kind)};
    case FieldValue::Kind::Color: return {"color", colourText(f.parts), ""};
  }
  return {"string", "", ""};
}

std::vector<std::string> prefabNames(const std::string& root) {
  std::vector<std::string> names;
  const fs::path dir = fs::path(root) / "prefabs";
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::string rel = fs::relative(it->path(), dir).generic_string();
    names.push_back(rel.substr(0, rel.size() - 5));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The fields a map can set on the prefab's own object, by "Component.field"; where two components
// of one kind sit on the object, the map reaches the last (as the level builder does).
PrefabClass prefabClass(const std::string& name, host::GameObject& root) {
  PrefabClass out{name, {}};
  std::map<std::string, FieldValue> byName;
  for (const auto& c : root.components()) {
    const host::TypeInfo& type = c->type();
    if (!type.listFieldValues) continue;
    for (FieldValue& f : type.listFieldValues(*c)) byName[type.name + "." + f.name] = std::move(f);
  }
  for (auto& [memberName, f] : byName) out.members.push_back({memberName, std::move(f)});
  return out;
}

Json projectJson(const std::vector<PrefabClass>& prefabs) {
  // Every enumeration once, with the longest list of names any field gives it.
  std::map<std::string, std::vector<std::string>> enums;
  std::set<std::string> vectors;
  for (const auto& p : prefabs)
    for (const auto& m : p.members) {
      if (m.field.kind == FieldValue::Kind::Enumeration) {
        auto& names = enums[m.field.enumeration.typeName];
        if (m.field.enumeration.names.size() > names.size()) names = m.field.enumeration.names;
      }
      if (m.field.kind == FieldValue::Kind::Vec2 || m.field.kind == FieldValue::Kind::Vec3)
        vectors.insert(vectorClass(m.field.kind));
    }
  Json types = Json::array();
  int id = 0;
  for (const auto& [name, values] : enums) {
    Json e = Json::object();
    e["id"] = ++id;
    e["name"] = name;
    e["storageType"] = "int";
    e["type"] = "enum";
    e["values"] = values;
    e["valuesAsFlags"] = false;
    types.push_back(std::move(e));
  }
  for (const std::string& v : vectors) {
    Json members = Json::array();
    for (const char* axis : {"x", "y", "z"}) {
      if (v == "Vec2" && std::string(axis) == "z") break;
      members.push_back(Json{{"name", axis}, {"type", "float"}, {"value", 0}});
    }
    Json c = Json::object();
    c["color"] = "#ffa0a0a4";
    c["drawFill"] = true;
    c["id"] = ++id;
    c["members"] = std::move(members);
    c["name"] = v;
    c["type"] = "class";
    c["useAs"] = Json::array({"property"});
    types.push_back(std::move(c));
  }
  for (const auto& p : prefabs) {
    Json members = Json::array();
    for (const auto& m : p.members) {
      Typed t = typed(m.field);
      Json member = Json::object();
      member["name"] = m.name;
      if (!t.propertyType.empty()) member["propertyType"] = t.propertyType;
      member["type"] = t.type;
      member["value"] = t.value;
      members.push_back(std::move(member));
    }
    Json c = Json::object();
    c["color"] = "#ffa0a0a4";
    c["drawFill"] = true;
    c["id"] = ++id;
    c["members"] = std::move(members);
    c["name"] = p.name;
    c["type"] = "class";
    c["useAs"] = Json::array({"object", "tile"});
    types.push_back(std::move(c));
  }
  Json project = Json::object();
  project["automappingRulesFile"] = "";
  project["commands"] = Json::array();
  project["extensionsPath"] = "extensions";
  project["folders"] = Json::array({"."});
  project["objectTypesFile"] = kObjectTypesFile;
  project["propertyTypes"] = std::move(types);
  return project;
}

std::string xmlEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Editor versions that read per-type defaults from this file know no class values: a vector is
// written as its members ("SpriteRenderer.size.x"), which the level builder reads the same way.
std::string objectTypesXml(const std::vector<PrefabClass>& prefabs) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<objecttypes>\n";
  auto property = [&](const std::string& name, const char* type, const std::string& propertyType,
                      const std::string& value) {
    out << "  <property name=\"" << xmlEscaped(name) << "\" type=\"" << type << "\"";
    if (!propertyType.empty()) out << " propertytype=\"" << xmlEscaped(propertyType) << "\"";
    out << " default=\"" << xmlEscaped(value) << "\"/>\n";
  };
  for (const auto& p : prefabs) {
    out << " <objecttype name=\"" << xmlEscaped(p.name) << "\" color=\"#a0a0a4\">\n";
    for (const auto& m : p.members) {
      const FieldValue& f = m.field;
      if (f.kind == FieldValue::Kind::Vec2 || f.kind == FieldValue::Kind::Vec3) {
        const int n = f.kind == FieldValue::Kind::Vec2 ? 2 : 3;
        for (int i = 0; i < n; ++i) property(m.name + "." + "xyz"[i], "float", "", numberText(f.parts[i]));
        continue;
      }
      Typed t = typed(f);
      property(m.name, t.type, t.propertyType, t.value.is_string() ? t.value.get<std::string>() : t.value.dump());
    }
    out << " </objecttype>\n";
  }
  out << "</objecttypes>\n";
  return out.str();
}

std::string writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) return "cannot write " + path.string();
  return "";
}

}  // namespace

std::string exportTiledTypes(const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return "--export-tiled-types: " + dir + " is not a folder";
  if (host::Resources::roots().empty()) return "--export-tiled-types: no assets folder";
  std::vector<PrefabClass> prefabs;
  for (const std::string& name : prefabNames(host::Resources::roots().front())) {
    host::GameObject* root = host::Resources::loadTemplate("prefabs/" + name);
    if (!root) return "--export-tiled-types: the prefab prefabs/" + name + ".json cannot be loaded";
    prefabs.push_back(prefabClass(name, *root));
  }
  if (std::string e = writeFile(fs::path(dir) / kProjectFile, projectJson(prefabs).dump(4) + "\n"); !e.empty())
    return "--export-tiled-types: " + e;
  if (std::string e = writeFile(fs::path(dir) / kObjectTypesFile, objectTypesXml(prefabs)); !e.empty())
    return "--export-tiled-types: " + e;
  host::Log::info("wrote " + (fs::path(dir) / kProjectFile).string() + " and " + kObjectTypesFile + " (" +
                  std::to_string(prefabs.size()) + " prefabs)");
  return "";
}

}  // namespace app

#include "host/data/PrefabLoader.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>

#include "host/core/Engine.h"
#include "host/core/FileRead.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/Scene.h"
#include "host/data/ResourceName.h"
#include "host/data/Resources.h"

namespace host {
namespace {

// applyObjectKeys() reports any key that is not in this list, so a newly supported key has to be
// added here as well.
const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                   "components", "children", "prefab", "overrides"};

// A JSON number as a float; beyond the float range an infinity, which the checks refuse.
float floatOf(const Json& j) {
  const double d = j.get<double>();
  // Converting a double outside the float range is undefined in C++, so such values are caught
  // first: 1e39 becomes infinity, which finite() then refuses.
  if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

bool isObjectKey(const std::string& k) {
  for (const char* known : kObjectKeys)
    if (k == known) return true;
  return false;
}

// Builds one file's objects and resolves the references between them once all exist.
class Builder final : public FieldContext {
 public:
  // sceneMode decides how lookup() reads an object path: through the whole scene when true,
  // otherwise starting from root_.
  Builder(Scene& scene, std::string file, LoadReport* report, bool sceneMode)
      : scene_(scene), file_(std::move(file)), report_(report), sceneMode_(sceneMode) {}

  // Returns null only when j is not a JSON object. With a parent given, the new object is placed
  // under it.
  GameObject* build(const Json& j, GameObject* parent) {
    if (!j.is_object()) {
      fail("object " + where(parent, "?") + " must be a JSON object");
      return nullptr;
    }
    GameObject* o = nullptr;
    // A prefab copy is the starting point, and the other keys are then applied on top of it.
    if (auto p = j.find("prefab"); p != j.end()) {
      if (!p->is_string()) {
        fail(where(parent, "?") + ": 'prefab' must be a resource path");
      } else if (const char* bad = checkResourceName(p->get<std::string>(), NameKind::Reference)) {
        fail(where(parent, "?") + ": prefab '" + p->get<std::string>() + "' " + bad);
      } else if (GameObject* templ = Resources::loadTemplate(p->get<std::string>())) {
        o = Engine::instance().copyTree(*templ, scene_, parent);
      } else {
        fail(where(parent, "?") + ": missing prefab '" + p->get<std::string>() + "'");
      }
    }
    // Also reached when the prefab could not be used: an empty object takes its place, so the
    // remaining keys and children are still built and checked.
    if (!o) {
      o = scene_.createObject("GameObject");
      if (parent) o->setParent(parent, false);
    }
    // Set before the children are built, so it stays the outermost object during the recursion.
    if (!root_) root_ = o;
    applyObjectKeys(j, o);
    return o;
  }

  void applyObjectKeys(const Json& j, GameObject* o) {
    std::string name = o->name();
    // The name comes first because the messages below identify the object by its path, which is
    // made of names.
    if (auto it = j.find("name"); it != j.end()) {
      if (it->is_string())
        o->setName(it->get<std::string>());
      else
        fail(objectWhere(o) + ": 'name' must be a text");
    }
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!isObjectKey(it.key())) fail(objectWhere(o) + ": unknown key '" + it.key() + "'");
    if (auto it = j.find("tag"); it != j.end()) {
      if (it->is_string())
        o->setTag(it->get<std::string>());
      else
        fail(objectWhere(o) + ": 'tag' must be a text");
    }
    if (auto it = j.find("layer"); it != j.end()) {
      // Stays -1 for a value that is neither a text nor an integer, such as 2.5, so the one range
      // check below refuses that too. Valid layers are 0 to 31.
      int layer = -1;
      if (it->is_string()) layer = Project::get().layerIndex(it->get<std::string>());
      else if (it->is_number_integer()) layer = it->get<int>();
      if (layer < 0 || layer > 31)
        fail(objectWhere(o) + ": unknown layer " + it->dump());
      else
        o->setLayer(layer);
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (it->is_boolean())
        o->setActive(it->get<bool>());
      else
        fail(objectWhere(o) + ": 'active' must be true or false");
    }
    std::string why;
    if (auto it = j.find("position"); it != j.end()) {
      // Read into a copy, so a refused value leaves the transform as it was.
      Vec3 p = o->transform().localPosition();
      if (readValue(*it, p, *this, why) && finite(p, why))
        o->transform().setLocalPosition(p);
      else
        fail(objectWhere(o) + ": 'position': " + why);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
      // A single number turns the object around z, as 2D objects need: 90 means the angles (0, 0,
      // 90).
      if (it->is_number()) {
        const Vec3 e{0, 0, floatOf(*it)};
        if (finite(e, why))
          o->transform().setLocalEulerAngles(e);
        else
          fail(objectWhere(o) + ": 'rotation': " + why);
      } else {
        Vec3 e;
        if (readValue(*it, e, *this, why) && finite(e, why))
          o->transform().setLocalEulerAngles(e);
        else
          fail(objectWhere(o) + ": 'rotation': " + why);
      }
    }
    if (auto it = j.find("scale"); it != j.end()) {
      Vec3 s = o->transform().localScale();
      // Two numbers set x and y and keep the present z: [2, 3] on an object with z scale 1 gives
      // (2, 3, 1).
      if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        const Vec3 two{floatOf((*it)[0]), floatOf((*it)[1]), s.z};
        if (finite(two, why))
          o->transform().setLocalScale(two);
        else
          fail(objectWhere(o) + ": 'scale': " + why);
      } else if (readValue(*it, s, *this, why) && finite(s, why))
        o->transform().setLocalScale(s);
      else
        fail(objectWhere(o) + ": 'scale': " + why);
    }
    // Each entry here asks for a new component, even on a prefab copy; to change one that the copy
    // already has, use 'overrides'.
    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) {
        fail(objectWhere(o) + ": 'components' must be a list");
      } else {
        for (const auto& cj : *it) addComponent(cj, o);
      }
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        fail(objectWhere(o) + ": 'children' must be a list");
      } else {
        for (const auto& child : *it) build(child, o);
      }
    }
    // Comes last, because an override may point at components and children that were added just
    // above.
    if (auto it = j.find("overrides"); it != j.end()) {
      if (!it->is_object()) {
        fail(objectWhere(o) + ": 'overrides' must map \"Child/Path/Component\" to fields");
      } else {
        for (auto ov = it->begin(); ov != it->end(); ++ov) applyOverride(o, ov.key(), ov.value());
      }
    }
  }

  void addComponent(const Json& cj, GameObject* o) {
    // The order of the tests matters: in nlohmann::json, reading a missing key from a const object
    // with [] is undefined, so contains() goes first.
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      fail(objectWhere(o) + ": a component needs a \"type\" name");
      return;
    }
    std::string type = cj["type"].get<std::string>();
    const TypeInfo* t = ComponentRegistry::find(type);
    if (!t) {
      fail(objectWhere(o) + ": unknown component '" + type + "'");
      return;
    }
    Component* c = o->addComponent(*t);
    // The fields stand in the same JSON object as "type", so the whole object is passed on.
    if (c) applyComponentFields(*c, cj);
  }

  void applyComponentFields(Component& c, const Json& fieldsJson) {
    // error(), warning() and resolveReference() take the place for their messages from current_,
    // so it has to be set before the fields are read.
    current_ = objectWhere(c.gameObject()) + ": component '" + c.type().name + "'";
    if (!fieldsJson.is_object()) {
      fail(current_ + ": fields must be a JSON object");
      return;
    }
    JsonFieldReader reader(fieldsJson, *this);
    // readFields is null for a class without a fields() method; then every key except "type" and
    // "enabled" is reported as unknown below.
    if (c.type().readFields) c.type().readFields(c, reader);
    const auto& matched = reader.matched();
    for (auto it = fieldsJson.begin(); it != fieldsJson.end(); ++it) {
      const std::string& k = it.key();
      if (k == "type") continue;
      // Handled here for every component, so classes need not list it among their fields.
      if (k == "enabled") {
        if (it->is_boolean())
          c.setEnabled(it->get<bool>());
        else
          fail(current_ + ": field 'enabled': expected a boolean");
        continue;
      }
      if (std::find(matched.begin(), matched.end(), k) == matched.end()) fail(current_ + ": unknown field '" + k + "'");
    }
    // Called only if at least one field matched. Queued references are not assigned yet at this
    // point, so the hook cannot count on them.
    if (!matched.empty()) c.fieldsChanged();
    current_.clear();
  }

  void applyOverride(GameObject* o, const std::string& key, const Json& fieldsJson) {
    // The part after the last slash is the component type and the rest is the child path:
    // "Body/Arm/Sprite" means the Sprite on Body/Arm, while plain "Sprite" means the one on o
    // itself.
    size_t slash = key.rfind('/');
    std::string childPath = slash == std::string::npos ? "" : key.substr(0, slash);
    std::string type = slash == std::string::npos ? key : key.substr(slash + 1);
    GameObject* target = childPath.empty() ? o : o->findChild(childPath);
    if (!target) {
      fail(objectWhere(o) + ": override '" + key + "': no child '" + childPath + "'");
      return;
    }
    // With several components of the same type, only the first one gets the fields.
    for (const auto& c : target->components())
      if (c->type().name == type) {
        applyComponentFields(*c, fieldsJson);
        return;
      }
    fail(objectWhere(target) + ": override '" + key + "': no component '" + type + "'");
  }

  // FieldContext
  void resolveReference(const Json& value, std::function<bool(Object*)> assign) override {
    // The place text is stored with the reference, since current_ will have changed by the time
    // resolveAll() runs. Whatever assign writes to must stay alive until then.
    pending_.push_back({value, std::move(assign), current_});
  }
  void error(const std::string& message) override { fail((current_.empty() ? file_ : current_) + ": " + message); }
  // A value replaced by a safe one (out of its field's range, not finite): the load goes on with it.
  void warning(const std::string& message) override {
    const std::string line = (current_.empty() ? file_ : current_) + ": " + message;
    Log::warning(line.rfind(file_, 0) == 0 ? line : file_ + ": " + line);
    if (report_) ++report_->warnings;
  }

  void resolveAll() {
    for (auto& p : pending_) {
      // Restored so that the messages of lookup() name the component that holds the reference.
      current_ = p.where;
      Object* target = nullptr;
      bool found = lookup(p.value, target);
      // lookup() has already reported the reason, so the failure is not counted twice.
      if (!found) continue;
      if (!p.assign(target)) fail(p.where + ": reference " + p.value.dump() + " is of the wrong type");
    }
    pending_.clear();
    current_.clear();
  }

  GameObject* root() const { return root_; }
  void setRoot(GameObject* root) { root_ = root; }

 private:
  struct Pending {
    Json value;
    std::function<bool(Object*)> assign;
    std::string where;
  };

  // Accepts three forms: a plain text or {"prefab": path} for a template, and {"object": path} for
  // an object, with an optional "component" to pick one of its components. Returns false after
  // reporting a failure, and then out must not be used.
  bool lookup(const Json& v, Object*& out) {
    if (v.is_string()) return lookupTemplate(v.get<std::string>(), out);
    if (auto it = v.find("prefab"); it != v.end() && it->is_string()) return lookupTemplate(it->get<std::string>(), out);
    // On a number or a list find() returns end(), so such values end up in the message below.
    auto it = v.find("object");
    if (it == v.end() || !it->is_string()) {
      fail(current_ + ": a reference needs \"object\" or \"prefab\"");
      return false;
    }
    std::string path = it->get<std::string>();
    GameObject* o = nullptr;
    // In a scene a plain name may match anywhere and the first object found wins. Otherwise the
    // path is relative to the root, and an empty path or "." is the root itself.
    if (sceneMode_)
      o = scene_.find(path);
    else if (path.empty() || path == ".")
      o = root_;
    else if (root_)
      o = root_->findChild(path);
    if (!o) {
      fail(current_ + ": reference to a missing object '" + path + "'");
      return false;
    }
    // The object is the result unless a component is asked for, which then replaces it.
    out = o;
    if (auto c = v.find("component"); c != v.end()) {
      if (!c->is_string()) {
        fail(current_ + ": 'component' must be a type name");
        return false;
      }
      for (const auto& comp : o->components())
        if (comp->type().name == c->get<std::string>()) {
          out = comp.get();
          return true;
        }
      fail(current_ + ": object '" + path + "' has no component '" + c->get<std::string>() + "'");
      return false;
    }
    return true;
  }

  bool lookupTemplate(const std::string& path, Object*& out) {
    if (const char* bad = checkResourceName(path, NameKind::Reference)) {
      fail(current_ + ": prefab '" + path + "' " + bad);
      return false;
    }
    // The reference gets the shared template itself, unlike the "prefab" key in build(), which
    // makes a copy.
    GameObject* t = Resources::loadTemplate(path);
    if (!t) {
      fail(current_ + ": missing prefab '" + path + "'");
      return false;
    }
    out = t;
    return true;
  }

  // For an object that does not exist yet and so has no path of its own: under the parent
  // Enemy/Body with the name "?" it gives object 'Enemy/Body/?'.
  std::string where(GameObject* parent, const std::string& name) const {
    return "object '" + (parent ? parent->path() + "/" : std::string()) + name + "'";
  }
  // A transform never takes NaN or infinity (a number beyond the float range reads as infinity).
  static bool finite(const Vec3& v, std::string& why) {
    if (finiteValue(v)) return true;
    why = "not a finite number";
    return false;
  }
  std::string objectWhere(GameObject* o) const { return file_ + ": object '" + o->path() + "'"; }
  void fail(const std::string& line) {
    // Lines made with objectWhere() already begin with the file name, so it is put in front only
    // where it is lacking.
    Log::error(line.rfind(file_, 0) == 0 ? line : file_ + ": " + line);
    if (report_) ++report_->errors;
  }

  Scene& scene_;
  std::string file_;
  LoadReport* report_;
  bool sceneMode_;
  GameObject* root_ = nullptr;
  std::string current_;
  std::vector<Pending> pending_;
};



}  // namespace

// Returns null only when j is not a JSON object; other errors show up in the log and the report.
GameObject* PrefabLoader::buildObject(const Json& j, Scene& scene, const std::string& file, LoadReport* report) {
  Builder b(scene, file, report, false);
  GameObject* root = b.build(j, nullptr);
  b.resolveAll();
  return root;
}

GameObject* PrefabLoader::buildFromText(std::string_view text, Scene& scene, const std::string& file,
                                        LoadReport* report) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    Log::error(file + ": malformed JSON");
    if (report) ++report->errors;
    return nullptr;
  }
  return buildObject(j, scene, file, report);
}

GameObject* PrefabLoader::buildFromFile(const std::string& path, Scene& scene, LoadReport* report) {
  std::string text, problem;
  if (!readWholeFile(path, file_cap::kData, text, problem)) {
    Log::error(path + ": cannot be read: " + problem);
    if (report) ++report->errors;
    return nullptr;
  }
  return buildFromText(text, scene, path, report);
}

// Returns false only when the text has no usable "objects" list. Errors in single objects still
// give true, so the report has to be checked for them.
bool PrefabLoader::buildScene(std::string_view text, Scene& scene, const std::string& file, LoadReport* report) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::error(file + ": malformed JSON");
    if (report) ++report->errors;
    return false;
  }
  auto objects = j.find("objects");
  if (objects == j.end() || !objects->is_array()) {
    Log::error(file + ": a scene needs an \"objects\" list");
    if (report) ++report->errors;
    return false;
  }
  // One Builder serves all the objects, so a reference may point at an object that comes later in
  // the list.
  Builder b(scene, file, report, true);
  for (const auto& o : *objects) b.build(o, nullptr);
  b.resolveAll();
  return true;
}

void PrefabLoader::applyFields(Component& c, const Json& fields, GameObject* root, const std::string& file,
                               LoadReport* report) {
  // A null root, or one without a scene, falls back to the template store. No objects are created
  // here; the Builder just needs a scene to refer to.
  Scene* scene = root && root->scene() ? root->scene() : &Engine::instance().templates();
  Builder b(*scene, file, report, false);
  // Object paths in the fields start from this root. If it is null, references to objects are
  // reported as missing, while references to prefabs still work.
  b.setRoot(root);
  b.applyComponentFields(c, fields);
  b.resolveAll();
}

}  // namespace host

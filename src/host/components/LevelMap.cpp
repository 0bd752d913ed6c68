#include "host/components/LevelMap.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/data/PrefabLoader.h"
#include "host/data/ResourceName.h"
#include "host/data/Resources.h"
#include "host/level/MapLoader.h"

namespace host {
namespace {
namespace fs = std::filesystem;

std::string propertyText(const Property& p) {
  switch (p.type) {
    case PropertyType::String:
    case PropertyType::File: return std::get<std::string>(p.value);
    case PropertyType::Int:
    case PropertyType::Object: return std::to_string(std::get<int>(p.value));
    case PropertyType::Float: return std::to_string(std::get<float>(p.value));
    case PropertyType::Bool: return std::get<bool>(p.value) ? "true" : "false";
    case PropertyType::Color: {
      Color c = std::get<Color>(p.value);
      return "[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
             std::to_string(c.a) + "]";
    }
  }
  return {};
}

Json propertyJson(const Property& p) {
  switch (p.type) {
    case PropertyType::String:
    case PropertyType::File: return std::get<std::string>(p.value);
    case PropertyType::Int:
    case PropertyType::Object: return std::get<int>(p.value);
    case PropertyType::Float: return std::get<float>(p.value);
    case PropertyType::Bool: return std::get<bool>(p.value);
    case PropertyType::Color: {
      Color c = std::get<Color>(p.value);
      return Json::array({c.r, c.g, c.b, c.a});
    }
  }
  return nullptr;
}

std::vector<std::string> splitDotted(const std::string& name) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t dot; (dot = name.find('.', from)) != std::string::npos; from = dot + 1)
    parts.push_back(name.substr(from, dot - from));
  parts.push_back(name.substr(from));
  return parts;
}

Component* componentNamed(GameObject& o, const std::string& type) {
  Component* found = nullptr;
  for (const auto& c : o.components())
    if (c->type().name == type) found = c.get();
  return found;
}

Component* componentWithField(GameObject& o, const std::string& field) {
  for (const auto& c : o.components()) {
    if (!c->type().fieldNames) continue;
    auto names = c->type().fieldNames(*c);
    if (std::find(names.begin(), names.end(), field) != names.end()) return c.get();
  }
  return nullptr;
}

// Puts `value` at the member path inside `fields` ({"size": {"x": 4}} for size.x). Members of a
// vector that the map leaves out keep the prefab's values (the reader fills in the rest).
void setMember(Json& fields, const std::vector<std::string>& path, Json value) {
  Json* at = &fields;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Json& next = (*at)[path[i]];
    if (!next.is_object()) next = Json::object();
    at = &next;
  }
  (*at)[path.back()] = std::move(value);
}

// A tile object with a type shows the prefab's picture in the editor (the object templates do):
// the prefab goes where its own picture then covers the tile's, so what the designer sees is what
// plays. A prefab without a picture stands at the tile's centre.
Vec2 tileObjectOrigin(const MapObject& mo, GameObject& prefab) {
  const SpriteRenderer* sprite = prefab.getComponent<SpriteRenderer>();
  Vec2 offset;  // of the picture's object from the prefab's origin
  if (!sprite || sprite->size.x <= 0 || sprite->size.y <= 0) {
    sprite = nullptr;
    for (GameObject* child : prefab.children()) {
      const SpriteRenderer* s = child->getComponent<SpriteRenderer>();
      if (s && s->size.x > 0 && s->size.y > 0) {
        sprite = s;
        offset = {child->transform().localPosition().x, child->transform().localPosition().y};
        break;
      }
    }
  }
  if (!sprite || mo.size.x <= 0 || mo.size.y <= 0) return mo.center;
  // From the picture's bottom-left corner to the prefab's origin, scaled as the object is.
  const Vec2 fromCorner{(sprite->pivot.x * sprite->size.x - offset.x) * mo.size.x / sprite->size.x,
                        (sprite->pivot.y * sprite->size.y - offset.y) * mo.size.y / sprite->size.y};
  const float r = mo.rotation * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return mo.position + Vec2{fromCorner.x * c - fromCorner.y * s, fromCorner.x * s + fromCorner.y * c};
}

// Images are resolved paths; keep them relative to the assets folder when they are inside it.
std::string picturePath(const std::string& image) {
  if (image.empty()) return {};
  for (const auto& root : Resources::roots()) {
    std::error_code ec;
    fs::path rel = fs::relative(image, root, ec);
    if (!ec && !rel.empty() && rel.native().rfind("..", 0) != 0) return rel.generic_string();
  }
  // Elsewhere: by its full path, as the picture cache reads other paths inside the assets.
  std::error_code ec;
  fs::path full = fs::absolute(image, ec);
  return ec ? image : full.lexically_normal().generic_string();
}

// "file#x,y,w,h": the rectangle of a tile sheet the picture cache cuts out.
std::string partOf(const std::string& file, const Rect& r) {
  auto px = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return file + "#" + px(r.x) + "," + px(r.y) + "," + px(r.w) + "," + px(r.h);
}

// A tileset's sheet, with its colour key when it has one.
std::string sheetPicture(const Tileset& set) {
  std::string file = picturePath(set.image);
  if (set.transparentColor.a <= 0) return file;
  auto channel = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char key[16];
  std::snprintf(key, sizeof key, "?trans=%02x%02x%02x", channel(set.transparentColor.r),
                channel(set.transparentColor.g), channel(set.transparentColor.b));
  return file + key;
}

// Picture of a tile for drawing: its vector version when the tile names one, else its part of the
// tileset's sheet, else its own image (or the part of it the tile cuts out).
std::string tilePicture(const Tileset& set, const TileInfo& tile) {
  std::string svg = tile.properties.getString("svg");
  if (!svg.empty()) return svg;
  if (!set.image.empty()) return partOf(sheetPicture(set), tile.sourceRect);
  if (tile.image.empty()) return {};
  if (tile.sourceRect.x != 0 || tile.sourceRect.y != 0) return partOf(picturePath(tile.image), tile.sourceRect);
  return picturePath(tile.image);
}

void addCollider(GameObject* o, const MapCollider& c) {
  switch (c.kind) {
    case ColliderKind::Box: {
      auto* b = o->addComponent<BoxCollider2D>();
      b->setSize({c.box.w, c.box.h});
      b->setOffset(c.box.center());
      break;
    }
    case ColliderKind::Polygon: {
      auto* p = o->addComponent<PolygonCollider2D>();
      p->setPoints(c.points);
      break;
    }
    case ColliderKind::Circle: {
      auto* p = o->addComponent<CircleCollider2D>();
      p->setRadius(c.radius);
      p->setOffset(c.center);
      break;
    }
    case ColliderKind::Chain: {
      auto* e = o->addComponent<EdgeCollider2D>();
      e->setPoints(c.points);
      break;
    }
  }
}

int layerOr(std::string_view name, int fallback) {
  int i = Project::get().layerIndex(name);
  return i >= 0 ? i : fallback;
}

class Builder {
 public:
  Builder(const MapData& map, Scene& into, bool drawingOnly) : map_(map), into_(into), drawingOnly_(drawingOnly) {}

  GameObject* build(const std::string& name) {
    root_ = into_.createObject(name);
    auto* settings = root_->addComponent<LevelMapSettings>();
    settings->mapFile = map_.path;
    settings->width = map_.width;
    settings->height = map_.height;
    const Properties& props = map_.properties;
    if (props.has("cameraMinX") || props.has("cameraMaxX")) {
      settings->hasCameraLimits = true;
      settings->cameraMin = {props.getFloat("cameraMinX", 0), props.getFloat("cameraMinY", 0)};
      settings->cameraMax = {props.getFloat("cameraMaxX", static_cast<float>(map_.width)),
                             props.getFloat("cameraMaxY", map_.worldSize().y)};
    }
    settings->music = props.getString("music");
    for (const Property& p : props) {
      settings->propertyNames.push_back(p.name);
      settings->propertyValues.push_back(propertyText(p));
    }
    groundLayer_ = layerOr(props.getString("groundLayer", "Ground"), 0);
    platformLayer_ = layerOr(props.getString("platformLayer", "Platform"), groundLayer_);
    buildTileLayers();
    buildImageLayers();
    if (!drawingOnly_) buildColliders();
    buildObjects();
    resolveReferences();
    return root_;
  }

 private:
  const Tileset* tilesetOf(const TileRef& ref) const {
    return ref.tileset >= 0 && static_cast<size_t>(ref.tileset) < map_.tilesets.size() ? &map_.tilesets[ref.tileset]
                                                                                       : nullptr;
  }
  std::string pictureOf(const TileRef& ref) const {
    const TileInfo* info = map_.tileInfo(ref);
    const Tileset* set = tilesetOf(ref);
    return info && set ? tilePicture(*set, *info) : std::string();
  }
  // Layers draw back to front in the editor's order, whatever their kind.
  static int orderOf(const MapLayer& layer) { return layer.properties.getInt("sortingOrder", layer.drawOrder - 100); }
  // Layers line up at the map's parallax origin. A still picture of the map shows every layer
  // where it was placed, as the editor's rasteriser does.
  Vec2 parallaxOrigin() const { return map_.parallaxOrigin; }
  Vec2 parallaxOf(const MapLayer& layer) const { return drawingOnly_ ? Vec2{1, 1} : layer.parallax; }

  void buildTileLayers() {
    for (size_t li = 0; li < map_.tileLayers.size(); ++li) {
      const TileLayer& layer = map_.tileLayers[li];
      GameObject* o = into_.createObject(layer.name.empty() ? "Tiles" : layer.name);
      o->setParent(root_, false);
      o->transform().setLocalPosition(
          {layer.originX + layer.offset.x, static_cast<float>(layer.originY) * map_.cellHeight() + layer.offset.y, 0});
      o->setActive(layer.visible);
      auto* t = o->addComponent<TilemapRenderer>();
      t->width = layer.width;
      t->height = layer.height;
      t->tileSize = {1, map_.cellHeight()};
      t->color = layer.tint;
      t->color.a *= layer.opacity;
      t->sortingLayer = layer.properties.getString("sortingLayer", "Default");
      t->sortingOrder = orderOf(layer);
      t->parallax = parallaxOf(layer);
      t->parallaxOrigin = parallaxOrigin();
      t->cells.assign(layer.cells.size(), -1);
      std::map<std::pair<int, int>, int> tableIndex;
      std::vector<TileRef> tableTiles;  // the tile of each picture in the table
      auto pictureIndex = [&](const TileRef& ref) {
        auto key = std::make_pair(ref.tileset, ref.tileId);
        auto it = tableIndex.find(key);
        if (it != tableIndex.end()) return it->second;
        int index = static_cast<int>(t->pictures.size());
        tableIndex.emplace(key, index);
        tableTiles.push_back(TileRef{ref.tileset, ref.tileId});
        t->pictures.push_back(pictureOf(ref));
        return index;
      };
      for (size_t i = 0; i < layer.cells.size(); ++i) {
        const TileRef& ref = layer.cells[i];
        if (ref.empty()) continue;
        const TileInfo* info = map_.tileInfo(ref);
        const Tileset* set = tilesetOf(ref);
        // (A turned picture that is not square no longer fits its cell either.)
        const bool otherSize = info && (info->width != map_.tileWidth || info->height != map_.tileHeight ||
                                        (ref.flipD && info->width != info->height));
        const bool shifted = set && (set->tileOffset.x != 0 || set->tileOffset.y != 0);
        if (info && set && (otherSize || shifted) && info->width > 0 && info->height > 0 && map_.tileWidth > 0 &&
            map_.tileHeight > 0) {
          // A picture of another size than the grid's cell stands on the cell's bottom-left
          // corner at its own size, as in the editor, moved by its tileset's drawing offset:
          // a sprite of its own.
          int x = static_cast<int>(i % static_cast<size_t>(layer.width)), y = static_cast<int>(i / static_cast<size_t>(layer.width));
          addTileSprite(o, ref, {static_cast<float>(x), y * map_.cellHeight()},
                        {static_cast<float>(info->width) / map_.tileWidth, static_cast<float>(info->height) / map_.tileWidth},
                        0, t->color, layer);
          continue;
        }
        int cell = pictureIndex(ref);
        // Tiled flips horizontally after the diagonal swap, as the draw does.
        if (ref.flipH) cell |= TilemapRenderer::kFlipX;
        if (ref.flipV) cell |= TilemapRenderer::kFlipY;
        if (ref.flipD) cell |= TilemapRenderer::kFlipDiagonal;
        t->cells[i] = cell;
      }
      // Animations of the pictures in the table (the loop adds frames' pictures as it goes).
      for (size_t k = 0; k < tableTiles.size(); ++k) {
        const TileRef tile = tableTiles[k];
        const TileInfo* info = map_.tileInfo(tile);
        if (!info || info->animation.empty()) continue;
        std::vector<int> group{static_cast<int>(k), static_cast<int>(info->animation.size())};
        for (const TileAnimationFrame& f : info->animation) {
          group.push_back(pictureIndex(TileRef{tile.tileset, f.tileId}));
          group.push_back(f.durationMs);
        }
        t->animations.insert(t->animations.end(), group.begin(), group.end());
      }
    }
  }

  // A tile drawn as a sprite: `corner` is its bottom-left corner in the parent's space, turned by
  // `rotation` degrees (counter-clockwise) about it; `size` is the picture's size as placed.
  void addTileSprite(GameObject* parent, const TileRef& ref, Vec2 corner, Vec2 size, float rotation, Color color,
                     const MapLayer& layer) {
    GameObject* o = into_.createObject("Tile");
    o->setParent(parent, false);
    if (const Tileset* set = tilesetOf(ref); set && map_.tileWidth > 0 && map_.tileHeight > 0) {
      // The tileset's drawing offset, in pixels with y down, moves the picture (not the object's
      // pivot: a turned tile object turns about its placed corner).
      corner += Vec2{set->tileOffset.x / map_.tileWidth, -set->tileOffset.y / map_.tileWidth};
    }
    bool flipX = ref.flipH, flipY = ref.flipV;
    if (ref.flipD) {
      // Swapping x and y is a quarter turn counter-clockwise mirrored across; the picture then
      // stands on the same corner with its width and height swapped, as the editor draws it.
      rotation += 90;
      flipX = !ref.flipV;
      flipY = ref.flipH;
    }
    o->transform().setLocalPosition({corner.x, corner.y, 0});
    if (rotation != 0) o->transform().setLocalEulerAngles({0, 0, rotation});
    auto* s = o->addComponent<SpriteRenderer>();
    s->sprite = pictureOf(ref);
    s->size = size;
    s->color = color;
    s->sortingLayer = layer.properties.getString("sortingLayer", "Default");
    s->sortingOrder = orderOf(layer);
    s->parallax = parallaxOf(layer);
    s->parallaxOrigin = parallaxOrigin();
    s->flipX = flipX;
    s->flipY = flipY;
    // The pivot is the picture's corner that lands on `corner`: mirrored about the tile's own
    // middle, it moves to the far side (after a quarter turn, the far side of the other axis).
    if (ref.flipD) s->pivot = {flipX ? 1.0f : 0.0f, flipY ? 0.0f : 1.0f};
    else s->pivot = {flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f};
  }

  void buildImageLayers() {
    for (const ImageLayer& layer : map_.imageLayers) {
      if (layer.image.empty()) continue;
      GameObject* o = into_.createObject(layer.name.empty() ? "Image" : layer.name);
      o->setParent(root_, false);
      // The picture's top-left corner at the map's top-left corner, moved by the layer offset.
      o->transform().setLocalPosition({layer.offset.x, map_.worldSize().y + layer.offset.y, 0});
      o->setActive(layer.visible);
      auto* r = o->addComponent<ImageLayerRenderer>();
      r->image = picturePath(layer.image);
      r->pixelsPerUnit = static_cast<float>(map_.tileWidth > 0 ? map_.tileWidth : 64);
      r->repeatX = layer.repeatX;
      r->repeatY = layer.repeatY;
      r->color = layer.tint;
      r->color.a *= layer.opacity;
      r->sortingLayer = layer.properties.getString("sortingLayer", "Default");
      r->sortingOrder = orderOf(layer);
      r->parallax = parallaxOf(layer);
      r->parallaxOrigin = parallaxOrigin();
    }
  }

  void buildColliders() {
    GameObject* solid = nullptr;
    GameObject* through = nullptr;
    for (const MapCollider& c : map_.colliders) {
      if (c.tile.tileset >= 0 && c.cellX >= 0) {
        const TileInfo* info = map_.tileInfo(c.tile);
        if (info && info->properties.getBool("block")) {
          // A block the player can hit from below: an object of its own on the platform layer.
          GameObject* b = into_.createObject("Block");
          b->setParent(root_, false);
          b->setLayer(platformLayer_);
          auto* mb = b->addComponent<MapBlock>();
          mb->tileId = c.tile.tileId;
          addCollider(b, c);
          continue;
        }
      }
      GameObject*& holder = c.oneWay ? through : solid;
      if (!holder) {
        holder = into_.createObject(c.oneWay ? "Through" : "Ground");
        holder->setParent(root_, false);
        holder->setLayer(c.oneWay ? platformLayer_ : groundLayer_);
        if (c.oneWay) holder->setTag("Through");
      }
      addCollider(holder, c);
    }
  }

  void buildObjects() {
    for (const ObjectLayer& layer : map_.objectLayers) {
      GameObject* group = into_.createObject(layer.name.empty() ? "Objects" : layer.name);
      group->setParent(root_, false);
      group->setActive(layer.visible);
      Color color = layer.tint;
      color.a *= layer.opacity;
      for (const MapObject& mo : layer.objects) {
        // Tile objects without a type are scenery: their tile, drawn at the object's size.
        if (mo.shape == ObjectShape::Tile && !mo.tile.empty() && (mo.type.empty() || drawingOnly_)) {
          if (mo.visible)
            addTileSprite(group, mo.tile, mo.position, mo.size, mo.rotation, color, layer);
          continue;
        }
        if (!drawingOnly_) buildObject(mo, group);
      }
    }
    resolveObjectReferences();
  }

  // Properties of the editor's `object` type name another object of the map by its id. They are
  // set once every object exists, so an object may name one built after it.
  struct ObjectReference {
    Component* component;
    std::vector<std::string> path;  // the field, and the members of a class property
    std::string property;
    int id;
    std::string where;
  };

  void resolveObjectReferences() {
    for (const ObjectReference& r : objectReferences_) {
      auto it = builtById_.find(r.id);
      if (it == builtById_.end()) {
        Log::warning(r.where + ": property '" + r.property + "' names object " + std::to_string(r.id) +
                     ", which is not an object of the map the game builds; the reference stays empty");
        continue;
      }
      Json fields = Json::object();
      setMember(fields, r.path, Json{{"object", "."}});  // the named object itself
      PrefabLoader::applyFields(*r.component, fields, it->second, r.where);
    }
    objectReferences_.clear();
  }

  // A map holds one hero: a second one would be a second player, its camera, its HUD and its
  // input all over again (two thousand of them exhaust the memory). The first in the file plays.
  bool firstOfItsKind(const MapObject& mo, const std::string& where) {
    static constexpr std::string_view kOnePerMap[] = {"Player"};
    for (std::string_view type : kOnePerMap) {
      if (mo.type != type) continue;
      if (onePerMapBuilt_.insert(mo.type).second) return true;
      Log::warning(where + ": a map has one " + mo.type + "; this one is left out");
      return false;
    }
    return true;
  }

  void buildObject(const MapObject& mo, GameObject* group) {
    const std::string where = map_.path + ": object " + std::to_string(mo.id);
    if (mo.type.empty()) return;  // notes and guides of the level designer
    if (const char* bad = checkResourceName(mo.type, NameKind::TypeName)) {
      Log::error(where + ": type '" + mo.type + "' " + bad);
      return;
    }
    if (!firstOfItsKind(mo, where)) return;
    GameObject* templ = Resources::loadTemplate("prefabs/" + mo.type);
    if (!templ) {
      Log::error(where + ": unknown type '" + mo.type + "' (no prefab prefabs/" + mo.type + ".json)");
      return;
    }
    GameObject* o = Engine::instance().copyTree(*templ, into_, group);
    if (!mo.name.empty()) o->setName(mo.name);
    builtById_[mo.id] = o;
    Vec2 at = mo.shape == ObjectShape::Point || mo.shape == ObjectShape::Polygon || mo.shape == ObjectShape::Polyline
                  ? mo.position
              : mo.shape == ObjectShape::Tile ? tileObjectOrigin(mo, *templ)
                                              : mo.center;
    o->transform().setLocalPosition({at.x, at.y, 0});
    // A point keeps its rotation too: it turns what it places (a reflecting laser's first direction).
    if (mo.rotation != 0) o->transform().setLocalEulerAngles({0, 0, mo.rotation});
    if (!mo.visible) o->setActive(false);

    // Rectangles size the prefab's trigger area where it has one.
    if (mo.shape == ObjectShape::Rectangle && mo.size.x > 0 && mo.size.y > 0)
      if (auto* box = o->getComponent<BoxCollider2D>(); box && box->isTrigger()) box->setSize(mo.size);

    // Properties set fields: "Component.field", "Component.enabled", "active", or a plain field
    // name that one of the prefab's components has.
    std::map<Component*, Json> perComponent;
    for (const Property& p : mo.properties) {
      if (p.name == "active") {
        if (p.type == PropertyType::Bool)
          o->setActive(std::get<bool>(p.value));
        else
          Log::error(where + ": property 'active' must be a bool");
        continue;
      }
      // A class property arrives as its members' dotted paths ("SpriteRenderer.size.x"): the
      // first part names a component or a field, the rest the members of that field.
      std::vector<std::string> path = splitDotted(p.name);
      Component* target = componentNamed(*o, path.front());
      if (target) {
        path.erase(path.begin());
        if (path.empty()) {
          Log::error(where + ": property '" + p.name + "' names a component, not one of its fields");
          continue;
        }
      } else {
        target = componentWithField(*o, path.front());
        if (!target) {
          if (path.size() > 1)
            Log::error(where + ": property '" + p.name + "': the prefab has no component '" + path.front() + "'");
          else
            Log::error(where + ": unknown field '" + p.name + "' (no component of prefab " + mo.type + " has it)");
          continue;
        }
      }
      // A list of references waits for the other objects (below); a single reference of the
      // editor's object type goes with the member paths, and a text one names a prefab.
      if (path.size() == 1 && referenceKind(*target, path.front()) == FieldDescription::Kind::References) {
        references_.push_back({target, path.front(), p, where});
        continue;
      }
      if (p.type == PropertyType::Object) {
        if (const int id = std::get<int>(p.value); id != 0) objectReferences_.push_back({target, path, p.name, id, where});
        continue;
      }
      setMember(perComponent[target], path, propertyJson(p));
    }
    if ((mo.shape == ObjectShape::Polyline || mo.shape == ObjectShape::Polygon) && !mo.points.empty()) {
      // Point lists go to the field the property "pointsField" names, "points" by default.
      std::string pointsField = mo.properties.getString("pointsField", "points");
      Json pts = Json::array();
      for (Vec2 p : mo.points) pts.push_back(Json::array({p.x, p.y}));
      for (const auto& c : o->components()) {
        if (!c->type().fieldNames) continue;
        auto names = c->type().fieldNames(*c);
        if (std::find(names.begin(), names.end(), pointsField) != names.end()) {
          perComponent[c.get()][pointsField] = pts;
          break;
        }
      }
    }
    for (auto& [c, fields] : perComponent) {
      fields.erase("pointsField");
      PrefabLoader::applyFields(*c, fields, o, where);
    }
  }

  // What kind of field it is: Reference, References (a list) or, for anything else, Other.
  static FieldDescription::Kind referenceKind(Component& c, const std::string& field) {
    if (!c.type().describeFields) return FieldDescription::Kind::Other;
    for (const FieldDescription& d : c.type().describeFields(c))
      if (d.name == field)
        return d.kind == FieldDescription::Kind::Reference || d.kind == FieldDescription::Kind::References
                   ? d.kind
                   : FieldDescription::Kind::Other;
    return FieldDescription::Kind::Other;
  }

  // The path of a built map object below the map's root, as references name it.
  std::string pathFromRoot(GameObject* o) const {
    std::string path = o->name();
    for (GameObject* p = o->parent(); p && p != root_; p = p->parent()) path = p->name() + "/" + path;
    return path;
  }

  // Lists of references to map objects: an "object" property names one by its id (0: none), a
  // text property lists objects by name, separated by commas.
  void resolveReferences() {
    for (const PendingReference& r : references_) {
      std::vector<GameObject*> targets;
      if (r.property.type == PropertyType::Object) {
        const int id = std::get<int>(r.property.value);
        if (id == 0) continue;
        auto it = builtById_.find(id);
        if (it == builtById_.end()) {
          Log::error(r.where + ": property '" + r.property.name + "' refers to object " + std::to_string(id) +
                     ", which is not a placed object of the map");
          continue;
        }
        targets.push_back(it->second);
      } else if (r.property.type == PropertyType::String) {
        std::stringstream names(std::get<std::string>(r.property.value));
        for (std::string name; std::getline(names, name, ',');) {
          const size_t a = name.find_first_not_of(' '), b = name.find_last_not_of(' ');
          if (a == std::string::npos) continue;
          name = name.substr(a, b - a + 1);
          GameObject* found = nullptr;  // the first placed (lowest id) of that name
          for (const auto& [id, o] : builtById_)
            if (o->name() == name) {
              found = o;
              break;
            }
          if (!found) {
            Log::error(r.where + ": property '" + r.property.name + "' names '" + name +
                       "', which is no placed object of the map");
            continue;
          }
          targets.push_back(found);
        }
      } else {
        Log::error(r.where + ": property '" + r.property.name +
                   "' must be an object, or a text listing object names");
        continue;
      }
      Json value = Json::array();
      for (GameObject* t : targets) value.push_back({{"object", pathFromRoot(t)}});
      PrefabLoader::applyFields(*r.target, Json{{r.field, value}}, root_, r.where);
    }
    references_.clear();
  }
  struct PendingReference {
    Component* target;
    std::string field;
    Property property;
    std::string where;
  };
  std::vector<PendingReference> references_;

  const MapData& map_;
  Scene& into_;
  std::map<int, GameObject*> builtById_;
  std::vector<ObjectReference> objectReferences_;
  bool drawingOnly_ = false;
  GameObject* root_ = nullptr;
  int groundLayer_ = 0, platformLayer_ = 0;
  std::set<std::string> onePerMapBuilt_;  // the types of kOnePerMap already in the level
};

// Level maps as the editor saves them: JSON (.tmj) or XML (.tmx).
bool isMapFile(std::string_view name) {
  if (name.size() < 5) return false;
  std::string_view ending = name.substr(name.size() - 4);
  return ending == ".tmj" || ending == ".tmx";
}
}  // namespace

std::string LevelMapSettings::property(std::string_view name, std::string_view fallback) const {
  for (size_t i = 0; i < propertyNames.size() && i < propertyValues.size(); ++i)
    if (propertyNames[i] == name) return propertyValues[i];
  return std::string(fallback);
}

GameObject* LevelMapBuilder::build(const MapData& map, Scene& into, const std::string& name, bool drawingOnly) {
  return Builder(map, into, drawingOnly).build(name);
}

GameObject* LevelMapBuilder::loadTemplate(const std::string& file, const std::string& name) {
  MapLoadOptions options;
  options.keepTileSeparate = [](const TileInfo& t) { return t.properties.getBool("block"); };
  MapData map = MapLoader::load(file, options);
  if (map.width == 0 && map.height == 0 && !map.errors.empty()) return nullptr;
  return build(map, Engine::instance().templates(), name);
}

GameObject* LevelMapBuilder::loadFaultlessTemplate(const std::string& file, const std::string& name, size_t& problems) {
  MapLoadOptions options;
  options.keepTileSeparate = [](const TileInfo& t) { return t.properties.getBool("block"); };
  MapData map = MapLoader::load(file, options);
  problems = map.errors.size();
  if (problems > 0) return nullptr;
  return build(map, Engine::instance().templates(), name);
}

void LevelMapBuilder::install() {
  // By path: a map file given relative to the working folder, absolute, or inside the assets.
  Resources::addProvider("", [](std::string_view name) -> GameObject* {
    if (!isMapFile(name)) return nullptr;
    std::error_code ec;
    std::string file(name);
    if (!fs::is_regular_file(file, ec)) file = Resources::findFile(name);
    if (file.empty()) return nullptr;
    return loadTemplate(file, fs::path(file).stem().string());
  });
  // By resource name ("LevelMap/Final Level/Level Map 1") through the aliases of resources.json.
  Resources::addProvider("LevelMap/", [](std::string_view name) -> GameObject* {
    std::string rel = Resources::aliasFile(name);
    if (rel.empty() || !isMapFile(rel)) return nullptr;
    std::string file = Resources::findFile(rel);
    if (file.empty()) return nullptr;
    std::string n(name);
    return loadTemplate(file, n.substr(n.rfind('/') + 1));
  });
}

}  // namespace host

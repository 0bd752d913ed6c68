#include "host/level/TmxFormat.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace host::mapjson {

namespace {

// Group layers and class properties nest; the reader stops well before the stack could.
constexpr int kMaxNesting = 64;

// The result is a view into the caller's text, so it lives no longer than that text. Text made
// only of white space gives an empty view.
std::string_view trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// A number written in an attribute, as the JSON form would hold it; anything else stays text so
// that the JSON reader reports it with its usual message.
Json number(std::string_view text) {
  text = trim(text);
  long long whole = 0;
  // Both conversions must use up the whole text. "12" becomes an integer; for "1.5" from_chars
  // stops at the point, so strtod below reads it as a real. An integer too large for long long
  // also falls through to strtod and loses its low digits.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
    // Non-negative values are held unsigned, the same type csvNumbers gives tile numbers; only
    // negative ones are signed.
    if (whole >= 0) return static_cast<unsigned long long>(whole);
    return whole;
  }
  // strtod needs a terminated string, and a view may end in the middle of a longer text, as the x
  // of a point pair does.
  std::string copy(text);
  char* stop = nullptr;
  double real = std::strtod(copy.c_str(), &stop);
  // The empty check matters: for "" strtod stops at the start, which is also the end, and the
  // value would pass as 0.
  if (!copy.empty() && stop == copy.c_str() + copy.size()) return real;
  return copy;
}

// Only these four spellings, after trimming, become a boolean. Another one, such as "True", is
// returned as trimmed text.
Json flag(std::string_view text) {
  text = trim(text);
  if (text == "1" || text == "true") return true;
  if (text == "0" || text == "false") return false;
  return std::string(text);
}

// Copies the attributes named in `numbers`, `flags` and `texts` that the element has.
void copyAttributes(const pugi::xml_node& node, Json& out, std::initializer_list<const char*> numbers,
                    std::initializer_list<const char*> flags = {}, std::initializer_list<const char*> texts = {}) {
  // An attribute the element lacks leaves no key at all, so its absence remains visible in the
  // JSON. One that is present but empty is written, as empty text.
  for (const char* name : numbers)
    if (pugi::xml_attribute a = node.attribute(name)) out[name] = number(a.value());
  for (const char* name : flags)
    if (pugi::xml_attribute a = node.attribute(name)) out[name] = flag(a.value());
  for (const char* name : texts)
    if (pugi::xml_attribute a = node.attribute(name)) out[name] = a.value();
}

// Both callers deal with "class" themselves, so it does not arrive here. Type names not listed are
// kept as text, untrimmed.
Json typedValue(const std::string& type, std::string_view text) {
  if (type == "int" || type == "float" || type == "object") return number(text);
  if (type == "bool") return flag(text);
  return std::string(text);
}

// A property's value: the attribute, or the element's text for multi-line strings.
std::string_view valueText(const pugi::xml_node& property) {
  // The attribute wins whenever it exists, even with an empty value; the element's own text is
  // read only when there is no such attribute. The view points into the parsed document.
  if (pugi::xml_attribute a = property.attribute("value")) return a.value();
  return property.child_value();
}

Json classMembers(const pugi::xml_node& property, int depth, std::string& problem);

// Gives an array in file order, so two properties with the same name both stay. Nested class
// values are the work of classMembers, which calls itself for deeper levels; this function is
// entered once per owner, with depth 0.
Json propertyList(const pugi::xml_node& owner, int depth, std::string& problem) {
  Json list = Json::array();
  for (pugi::xml_node p : owner.child("properties").children("property")) {
    Json item = Json::object();
    // A property without a type attribute is a string.
    std::string type = p.attribute("type") ? p.attribute("type").value() : "string";
    item["name"] = p.attribute("name").value();
    item["type"] = type;
    if (pugi::xml_attribute a = p.attribute("propertytype")) item["propertytype"] = a.value();
    if (type == "class") item["value"] = classMembers(p, depth + 1, problem);
    else item["value"] = typedValue(type, valueText(p));
    list.push_back(std::move(item));
  }
  return list;
}

// The members of a class property, as the JSON form writes them: an object of plain values.
Json classMembers(const pugi::xml_node& property, int depth, std::string& problem) {
  Json members = Json::object();
  // The outermost class property arrives with depth 1, so 64 levels are read and the 65th sets the
  // problem. Returning here ends the recursion; the empty object is of no use, because xmlToJson
  // then answers false.
  if (depth > kMaxNesting) {
    problem = "properties nest too deeply";
    return members;
  }
  for (pugi::xml_node p : property.child("properties").children("property")) {
    std::string type = p.attribute("type") ? p.attribute("type").value() : "string";
    // Members are keyed by name, so of two with the same name the later one replaces the earlier,
    // unlike in propertyList.
    members[p.attribute("name").value()] =
        type == "class" ? classMembers(p, depth + 1, problem) : typedValue(type, valueText(p));
  }
  return members;
}

void addProperties(const pugi::xml_node& node, Json& out, std::string& problem) {
  // The key is written only when the element has a <properties> child; an empty child gives an
  // empty array.
  if (node.child("properties")) out["properties"] = propertyList(node, 0, problem);
}

// "x1,y1 x2,y2 …" of polygons and polylines.
Json pointList(std::string_view text) {
  Json list = Json::array();
  text = trim(text);
  // For "0,0 16,8" the first pass takes "0,0" and leaves "16,8"; the second finds no further white
  // space, takes the rest and stops.
  while (!text.empty()) {
    size_t space = text.find_first_of(" \t\r\n");
    std::string_view pair = text.substr(0, space);
    size_t comma = pair.find(',');
    Json point = Json::object();
    point["x"] = number(pair.substr(0, comma));
    // A pair without a comma gets empty text as its y rather than a made-up 0. With a second
    // comma, as in "1,2,3", y is the text "2,3".
    point["y"] = comma == std::string_view::npos ? Json("") : number(pair.substr(comma + 1));
    list.push_back(std::move(point));
    // Must come before the next line: substr with npos as its start would throw.
    if (space == std::string_view::npos) break;
    text = trim(text.substr(space));
  }
  return list;
}

// Tile numbers written as CSV: whole numbers become numbers, anything else stays text, which the
// reader reports as "not tile numbers".
Json csvNumbers(std::string_view text) {
  Json list = Json::array();
  size_t start = 0;
  // The bound is inclusive so that the position just after a final comma is visited too; there
  // substr gives an empty item.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string_view item = trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    // An empty last item is the tail after a closing comma, or an empty text, and is dropped. An
    // empty item followed by a comma is a gap: "1,,2" gives 1, "" and 2, so later cells keep their
    // positions.
    if (!item.empty() || comma != std::string_view::npos) {
      unsigned long long v = 0;
      // Parsing as unsigned refuses a minus sign, so "-1" stays text, as does a number too large
      // for the type.
      auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
      if (ec == std::errc() && end == item.data() + item.size() && !item.empty()) list.push_back(v);
      else list.push_back(std::string(item));
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return list;
}

// The content of a <data> or <chunk> element: CSV, Base64 text, or one <tile gid="…"/> per cell.
Json tileData(const pugi::xml_node& node, const std::string& encoding) {
  if (encoding == "csv") return csvNumbers(node.child_value());
  // The Base64 text is only trimmed. It is neither decoded nor decompressed here; tileLayer passes
  // the encoding and compression names along beside it.
  if (encoding == "base64") return std::string(trim(node.child_value()));
  Json list = Json::array();
  // A <tile> without a gid still takes up a cell, as 0; skipping it would shift the cells after
  // it.
  for (pugi::xml_node t : node.children("tile")) list.push_back(t.attribute("gid") ? number(t.attribute("gid").value()) : Json(0));
  return list;
}

// Writes the keys that all four kinds of layer share; each caller then adds its own to the
// returned object. The name is filled in as "" when absent, while the other attributes are simply
// left out.
Json layerCommon(const pugi::xml_node& node, const char* type, std::string& problem) {
  Json out = Json::object();
  out["type"] = type;
  copyAttributes(node, out, {"id", "opacity", "offsetx", "offsety", "parallaxx", "parallaxy", "x", "y"}, {"visible"},
                 {"name", "tintcolor", "class"});
  if (!out.contains("name")) out["name"] = "";
  addProperties(node, out, problem);
  return out;
}

Json tileLayer(const pugi::xml_node& node, std::string& problem) {
  Json out = layerCommon(node, "tilelayer", problem);
  copyAttributes(node, out, {"width", "height"});
  pugi::xml_node data = node.child("data");
  if (!data) return out;  // the reader reports the missing data
  // For a missing attribute pugixml gives "", so the two checks below write these keys only when
  // the file has a value for them.
  std::string encoding = data.attribute("encoding").value();
  std::string compression = data.attribute("compression").value();
  if (!encoding.empty()) out["encoding"] = encoding;
  if (!compression.empty()) out["compression"] = compression;
  // The presence of a <chunk> decides the form, not the map's infinite flag. The result has either
  // "chunks" or "data", not both.
  if (data.child("chunk")) {
    Json chunks = Json::array();
    for (pugi::xml_node c : data.children("chunk")) {
      Json chunk = Json::object();
      copyAttributes(c, chunk, {"x", "y", "width", "height"});
      // The encoding is taken from the enclosing <data> element and applies to each of its chunks.
      chunk["data"] = tileData(c, encoding);
      chunks.push_back(std::move(chunk));
    }
    out["chunks"] = std::move(chunks);
  } else {
    out["data"] = tileData(data, encoding);
  }
  return out;
}

// Serves objects in map layers, in a tile's objectgroup and in templates. Attributes the object
// leaves out stay out of the JSON, so an object that relies on a template can be told from one
// that sets the value itself.
Json mapObject(const pugi::xml_node& node, std::string& problem) {
  Json out = Json::object();
  copyAttributes(node, out, {"id", "x", "y", "width", "height", "rotation", "gid"}, {"visible"},
                 {"name", "type", "class", "template"});
  addProperties(node, out, problem);
  // Shape elements such as <ellipse/> count by their presence alone and become true.
  if (node.child("ellipse")) out["ellipse"] = true;
  if (node.child("point")) out["point"] = true;
  if (pugi::xml_node p = node.child("polygon")) out["polygon"] = pointList(p.attribute("points").value());
  if (pugi::xml_node p = node.child("polyline")) out["polyline"] = pointList(p.attribute("points").value());
  if (pugi::xml_node t = node.child("text")) {
    Json text = Json::object();
    copyAttributes(t, text, {"pixelsize"}, {"wrap", "bold", "italic", "underline", "strikeout", "kerning"},
                   {"fontfamily", "color", "halign", "valign"});
    // Taken untrimmed, so line breaks and indentation inside the text survive.
    text["text"] = t.child_value();
    out["text"] = std::move(text);
  }
  return out;
}

Json objectLayer(const pugi::xml_node& node, std::string& problem) {
  Json out = layerCommon(node, "objectgroup", problem);
  copyAttributes(node, out, {}, {}, {"color", "draworder"});
  Json objects = Json::array();
  for (pugi::xml_node o : node.children("object")) objects.push_back(mapObject(o, problem));
  out["objects"] = std::move(objects);
  return out;
}

Json imageLayer(const pugi::xml_node& node, std::string& problem) {
  Json out = layerCommon(node, "imagelayer", problem);
  copyAttributes(node, out, {}, {"repeatx", "repeaty"});
  if (pugi::xml_node image = node.child("image")) {
    out["image"] = image.attribute("source").value();
    copyAttributes(image, out, {}, {}, {"trans"});
    if (pugi::xml_attribute a = image.attribute("width")) out["imagewidth"] = number(a.value());
    if (pugi::xml_attribute a = image.attribute("height")) out["imageheight"] = number(a.value());
  } else {
    // The "image" key is written in either case, so a layer without a picture has an empty path
    // instead of a missing key.
    out["image"] = "";
  }
  return out;
}

void layerList(const pugi::xml_node& parent, Json& out, int depth, std::string& problem);

Json groupLayer(const pugi::xml_node& node, int depth, std::string& problem) {
  Json out = layerCommon(node, "group", problem);
  Json children = Json::array();
  // This depth is counted apart from that of properties. Groups directly in the map have depth 0,
  // so 65 levels are read and the next one sets the problem and keeps an empty "layers" array.
  if (depth > kMaxNesting) problem = "group layers nest too deeply";
  else layerList(node, children, depth + 1, problem);
  out["layers"] = std::move(children);
  return out;
}

// The layers of a map or group, in the order of the file (back to front).
void layerList(const pugi::xml_node& parent, Json& out, int depth, std::string& problem) {
  // One pass over all children, instead of one per kind, is what keeps layers of different kinds
  // in their drawing order. Other elements, such as <tileset> and <properties>, are passed over.
  for (pugi::xml_node child : parent.children()) {
    std::string_view name = child.name();
    if (name == "layer") out.push_back(tileLayer(child, problem));
    else if (name == "objectgroup") out.push_back(objectLayer(child, problem));
    else if (name == "imagelayer") out.push_back(imageLayer(child, problem));
    else if (name == "group") out.push_back(groupLayer(child, depth, problem));
  }
}

// The XML form writes a picture's colour key as "ff00ff" (older versions) or "#ff00ff".
std::string colourKey(std::string_view written) {
  return !written.empty() && written[0] == '#' ? std::string(written) : "#" + std::string(written);
}

Json tilesetBody(const pugi::xml_node& node, std::string& problem) {
  Json out = Json::object();
  copyAttributes(node, out, {"firstgid", "tilewidth", "tileheight", "spacing", "margin", "tilecount", "columns"}, {},
                 {"source", "name", "objectalignment", "class"});
  if (pugi::xml_node offset = node.child("tileoffset")) {
    Json o = Json::object();
    copyAttributes(offset, o, {"x", "y"});
    out["tileoffset"] = std::move(o);
  }
  if (pugi::xml_node image = node.child("image")) {
    out["image"] = image.attribute("source").value();
    if (pugi::xml_attribute a = image.attribute("width")) out["imagewidth"] = number(a.value());
    if (pugi::xml_attribute a = image.attribute("height")) out["imageheight"] = number(a.value());
    if (pugi::xml_attribute a = image.attribute("trans")) out["transparentcolor"] = colourKey(a.value());
  }
  addProperties(node, out, problem);
  Json tiles = Json::array();
  for (pugi::xml_node t : node.children("tile")) {
    Json tile = Json::object();
    copyAttributes(t, tile, {"id", "probability", "x", "y", "width", "height"}, {}, {"type", "class"});
    addProperties(t, tile, problem);
    if (pugi::xml_node image = t.child("image")) {
      tile["image"] = image.attribute("source").value();
      if (pugi::xml_attribute a = image.attribute("width")) tile["imagewidth"] = number(a.value());
      if (pugi::xml_attribute a = image.attribute("height")) tile["imageheight"] = number(a.value());
    }
    if (pugi::xml_node group = t.child("objectgroup")) tile["objectgroup"] = objectLayer(group, problem);
    if (pugi::xml_node anim = t.child("animation")) {
      Json frames = Json::array();
      for (pugi::xml_node f : anim.children("frame")) {
        Json frame = Json::object();
        copyAttributes(f, frame, {"tileid", "duration"});
        frames.push_back(std::move(frame));
      }
      tile["animation"] = std::move(frames);
    }
    tiles.push_back(std::move(tile));
  }
  if (!tiles.empty()) out["tiles"] = std::move(tiles);
  return out;
}

Json mapBody(const pugi::xml_node& node, std::string& problem) {
  Json out = Json::object();
  out["type"] = "map";
  copyAttributes(node, out, {"width", "height", "tilewidth", "tileheight", "nextlayerid", "nextobjectid",
                             "parallaxoriginx", "parallaxoriginy", "hexsidelength"},
                 {"infinite"}, {"version", "tiledversion", "orientation", "renderorder", "backgroundcolor", "class"});
  addProperties(node, out, problem);
  Json tilesets = Json::array();
  for (pugi::xml_node t : node.children("tileset")) tilesets.push_back(tilesetBody(t, problem));
  out["tilesets"] = std::move(tilesets);
  Json layers = Json::array();
  layerList(node, layers, 0, problem);
  out["layers"] = std::move(layers);
  return out;
}

Json templateBody(const pugi::xml_node& node, std::string& problem) {
  Json out = Json::object();
  out["type"] = "template";
  if (pugi::xml_node ts = node.child("tileset")) {
    Json t = Json::object();
    // Only the reference to the tileset is copied here; a tileset body written inside the template
    // is not read.
    copyAttributes(ts, t, {"firstgid"}, {}, {"source"});
    out["tileset"] = std::move(t);
  }
  if (pugi::xml_node o = node.child("object")) out["object"] = mapObject(o, problem);
  return out;
}

}  // namespace

bool looksLikeXml(std::string_view text) {
  // The size is checked first because memcmp reads three bytes. The mark is recognised only at the
  // very start, and has to go before trimming since trim does not count it as white space.
  if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
  text = trim(text);
  return !text.empty() && text.front() == '<';
}

bool xmlToJson(std::string_view text, XmlFile kind, Json& out, std::string& problem) {
  pugi::xml_document doc;
  // The bytes are read as UTF-8 whatever the XML declaration says. load_buffer works on its own
  // copy, so the caller's text is not changed.
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    problem = std::string("is not well-formed XML (") + parsed.description() + " at byte " +
              std::to_string(parsed.offset) + ")";
    return false;
  }
  const char* rootName = kind == XmlFile::Map ? "map" : kind == XmlFile::Tileset ? "tileset" : "template";
  pugi::xml_node root = doc.document_element();
  if (std::strcmp(root.name(), rootName) != 0) {
    problem = std::string("is an XML file whose root is <") + root.name() + ">, not <" + rootName + ">";
    return false;
  }
  // A separate string, so that text already in the caller's problem is not mistaken for a failure
  // of this conversion.
  std::string inner;
  if (kind == XmlFile::Map) out = mapBody(root, inner);
  else if (kind == XmlFile::Tileset) out = tilesetBody(root, inner);
  else out = templateBody(root, inner);
  // By now out has been overwritten, so its content counts only when the result is true. The two
  // earlier failures leave it untouched.
  if (!inner.empty()) {
    problem = inner;
    return false;
  }
  return true;
}

}  // namespace host::mapjson

#include "host/level/JsonRead.h"

#include <cmath>
#include <limits>

#include "host/core/Log.h"

namespace host::mapjson {

void ErrorList::add(std::string_view where, std::string_view what) {
  std::string line = file_;
  line += ": ";
  if (!where.empty()) {
    line += where;
    line += ": ";
  }
  line += what;
  if (line.size() > Log::kMaxLineBytes) line = clipped(line, Log::kMaxLineBytes);
  Log::error(line);
  out_.push_back(std::move(line));
}

// The result refers to the same ErrorList, so nested places report into one list. "layer 'Ground'"
// with "object 12" gives "layer 'Ground', object 12"; an empty place adds no leading comma.
Where Where::at(std::string_view inner) const {
  if (place.empty()) return {errors, std::string(inner)};
  return {errors, place + ", " + std::string(inner)};
}

namespace {

std::string quoted(const char* key) { return std::string("'") + key + "'"; }

// Integral JSON numbers, also written as 3.0 by some tools.
bool asInt64(const Json& v, long long& out) {
  // Unsigned comes first because is_number_integer is true for unsigned values too, and reading
  // one above the long long maximum there would change its value.
  if (v.is_number_unsigned()) {
    auto u = v.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return false;
    out = static_cast<long long>(u);
    return true;
  }
  if (v.is_number_integer()) {
    out = v.get<long long>();
    return true;
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // 9e15 is just below 2^53, up to which a double holds every whole number exactly, so the cast
    // is exact. 3.0 passes as 3, while 3.5 is refused.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15) return false;
    out = static_cast<long long>(d);
    return true;
  }
  return false;
}

}  // namespace

int readInt(const Json& obj, const char* key, int fallback, const Where& where, int min, int max) {
  if (!obj.is_object()) return fallback;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return fallback;
  long long v = 0;
  if (!asInt64(*it, v)) {
    where.error(quoted(key) + " should be a whole number");
    return fallback;
  }
  // Both bounds are inclusive. With the header's default bounds, half the 32-bit range, two
  // accepted values can be added without overflowing an int. The fallback itself is not checked.
  if (v < min || v > max) {
    where.error(quoted(key) + " is " + std::to_string(v) + ", outside " + std::to_string(min) + ".." +
                std::to_string(max));
    return fallback;
  }
  return static_cast<int>(v);
}

float readFloat(const Json& obj, const char* key, float fallback, const Where& where) {
  if (!obj.is_object()) return fallback;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return fallback;
  if (!it->is_number()) {
    where.error(quoted(key) + " should be a number");
    return fallback;
  }
  double d = it->get<double>();
  // Pixel coordinates beyond this are nonsense, and keeping them finite keeps the geometry sane.
  constexpr double kLimit = 1e9;
  if (!std::isfinite(d) || std::fabs(d) > kLimit) {
    where.error(quoted(key) + " is out of range");
    return fallback;
  }
  return static_cast<float>(d);
}

bool readBool(const Json& obj, const char* key, bool fallback, const Where& where) {
  if (!obj.is_object()) return fallback;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return fallback;
  if (!it->is_boolean()) {
    where.error(quoted(key) + " should be true or false");
    return fallback;
  }
  return it->get<bool>();
}

// Missing, null, wrong type and "" all come back as empty text, so callers cannot tell them apart;
// only the wrong type leaves a message.
std::string readString(const Json& obj, const char* key, const Where& where) {
  if (!obj.is_object()) return {};
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return {};
  if (!it->is_string()) {
    where.error(quoted(key) + " should be a text");
    return {};
  }
  return it->get<std::string>();
}

// The pointer leads into obj itself, so it is valid only while obj lives and is not changed.
const Json* readArray(const Json& obj, const char* key, const Where& where) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  if (!it->is_array()) {
    where.error(quoted(key) + " should be a list");
    return nullptr;
  }
  return &*it;
}

const Json* readObject(const Json& obj, const char* key, const Where& where) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  if (!it->is_object()) {
    where.error(quoted(key) + " should be a JSON object");
    return nullptr;
  }
  return &*it;
}

// Writes out only on success, so a caller's preset colour survives a failed parse.
bool parseColor(std::string_view text, Color& out) {
  if (text.empty() || text[0] != '#') return false;
  text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  unsigned value[4] = {255, 0, 0, 0};  // a, r, g, b
  // Six digits start at red and leave alpha at 255: "#FF8000" fills 255, 128, 0 into slots 1 to 3.
  // Eight digits start at alpha: "#80FF0000" gives alpha 128 and red 255.
  size_t first = text.size() == 8 ? 0 : 1;
  for (size_t i = 0; i < text.size(); i += 2) {
    unsigned byte = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char c = text[k];
      unsigned digit;
      if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
      else return false;
      byte = byte * 16 + digit;
    }
    value[first + i / 2] = byte;
  }
  out = {value[1] / 255.0f, value[2] / 255.0f, value[3] / 255.0f, value[0] / 255.0f};
  return true;
}

Color readColor(const Json& obj, const char* key, Color fallback, const Where& where) {
  std::string text = readString(obj, key, where);
  if (text.empty()) return fallback;
  Color c;
  if (!parseColor(text, c)) {
    where.error(quoted(key) + " is '" + clipped(text) + "', not a colour like #RRGGBB or #AARRGGBB");
    return fallback;
  }
  return c;
}

namespace {

// readProperties starts at depth 1, so eight nested levels are read and a ninth is reported and
// dropped. This bounds the recursion on deeply nested input.
constexpr int kMaxClassDepth = 8;

void readClassMembers(const Json& members, const std::string& prefix, Properties& out, const Where& where,
                      int depth) {
  if (depth > kMaxClassDepth) {
    where.error("property '" + prefix + "' nests classes too deeply");
    return;
  }
  for (auto it = members.begin(); it != members.end(); ++it) {
    std::string name = prefix + "." + it.key();
    const Json& v = it.value();
    Property p{name, PropertyType::String, std::string()};
    long long whole = 0;
    if (v.is_object()) {
      readClassMembers(v, name, out, where, depth + 1);
      continue;
    } else if (v.is_boolean()) {
      p.type = PropertyType::Bool;
      p.value = v.get<bool>();
    } else if (v.is_number_integer() && asInt64(v, whole) && whole >= INT32_MIN && whole <= INT32_MAX) {
      p.type = PropertyType::Int;
      p.value = static_cast<int>(whole);
    } else if (v.is_number() && std::isfinite(v.get<double>())) {
      p.type = PropertyType::Float;
      p.value = static_cast<float>(v.get<double>());
    } else if (v.is_string()) {
      p.value = v.get<std::string>();
    } else {
      where.error("property '" + clipped(name) + "' has a value of an unknown kind");
      continue;
    }
    out.set(std::move(p));
  }
}

bool readPropertyValue(const Json& v, const std::string& type, Property& p, const Where& at) {
  auto wrong = [&](const char* expected) {
    at.error(std::string("value should be ") + expected + " for a property of type '" + clipped(type) + "'");
    return false;
  };
  if (type.empty() || type == "string") {
    if (!v.is_string()) return wrong("a text");
    p.type = PropertyType::String;
    p.value = v.get<std::string>();
  } else if (type == "file") {
    if (!v.is_string()) return wrong("a file path");
    p.type = PropertyType::File;
    p.value = v.get<std::string>();
  } else if (type == "int" || type == "object") {
    long long whole = 0;
    if (!asInt64(v, whole) || whole < INT32_MIN || whole > INT32_MAX) return wrong("a whole number");
    p.type = type == "int" ? PropertyType::Int : PropertyType::Object;
    p.value = static_cast<int>(whole);
  } else if (type == "float") {
    if (!v.is_number() || !std::isfinite(v.get<double>())) return wrong("a number");
    p.type = PropertyType::Float;
    p.value = static_cast<float>(v.get<double>());
  } else if (type == "bool") {
    if (!v.is_boolean()) return wrong("true or false");
    p.type = PropertyType::Bool;
    p.value = v.get<bool>();
  } else if (type == "color") {
    if (!v.is_string()) return wrong("a colour text");
    Color c = Color::clear();  // the editor writes "" for a colour left unset
    std::string text = v.get<std::string>();
    if (!text.empty() && !parseColor(text, c)) return wrong("a colour like #AARRGGBB");
    p.type = PropertyType::Color;
    p.value = c;
  } else {
    at.error("unknown property type '" + clipped(type) + "'");
    return false;
  }
  return true;
}

}  // namespace

void readProperties(const Json& obj, Properties& out, const Where& where) {
  const Json* list = readArray(obj, "properties", where);
  if (!list) return;
  for (const Json& item : *list) {
    if (!item.is_object()) {
      where.error("a property entry is not a JSON object");
      continue;
    }
    std::string name = readString(item, "name", where);
    if (name.empty()) {
      where.error("a property has no name");
      continue;
    }
    Where at = where.at("property '" + clipped(name) + "'");
    std::string type = readString(item, "type", at);
    auto value = item.find("value");
    if (value == item.end()) {
      at.error("has no value");
      continue;
    }
    if (type == "class") {
      if (!value->is_object()) {
        at.error("value should be a JSON object for a property of type 'class'");
        continue;
      }
      readClassMembers(*value, name, out, where, 1);
      continue;
    }
    Property p{name, PropertyType::String, std::string()};
    if (readPropertyValue(*value, type, p, at)) out.set(std::move(p));
  }
}

}  // namespace host::mapjson

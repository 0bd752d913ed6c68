#include "host/core/Fields.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

namespace host {

namespace fieldjson {
bool isNull(const Json& j) { return j.is_null(); }
bool isList(const Json& j) { return j.is_array(); }
bool isObject(const Json& j) { return j.is_object(); }
bool isString(const Json& j) { return j.is_string(); }
size_t size(const Json& j) { return j.size(); }
const Json& item(const Json& j, size_t i) { return j[i]; }
bool integer(const Json& j, long long& out) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return false;
    out = static_cast<long long>(u);
    return true;
  }
  if (j.is_number_integer()) {
    out = j.get<long long>();
    return true;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // Only whole numbers inside the range of long long convert exactly.
    if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18) return false;
    out = static_cast<long long>(d);
    return true;
  }
  return false;
}
std::string text(const Json& j) {
  if (j.is_number_float()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", j.get<double>());
    return buf;
  }
  return j.dump();
}
bool named(const Json& j, const std::vector<std::string>& names, long long& out) {
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  for (size_t i = 0; i < names.size(); ++i)
    if (s == names[i]) {
      out = static_cast<long long>(i);
      return true;
    }
  return false;
}
std::string choices(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += "\"" + names[i] + "\"";
  }
  return out;
}
}  // namespace fieldjson

namespace {
// Beyond the float range a value becomes an infinity (which the reader then refuses), never an
// undefined conversion.
float toFloat(double d) {
  // 1e39 becomes infinity, which a field with a range clamps to its maximum and one without a
  // range drops for its default. NaN fails both comparisons and passes through the cast as NaN.
  if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}
std::string numberText(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}
}  // namespace

bool readValue(const Json& j, bool& v, FieldContext&, std::string& why) {
  if (j.is_boolean()) { v = j.get<bool>(); return true; }
  if (j.is_number_integer()) { v = j.get<long long>() != 0; return true; }
  why = "expected a boolean";
  return false;
}
bool readValue(const Json& j, int& v, FieldContext&, std::string& why) {
  if (j.is_boolean()) { v = j.get<bool>() ? 1 : 0; return true; }
  long long n = 0;
  if (fieldjson::integer(j, n)) {
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
      why = fieldjson::text(j) + " does not fit an integer";
      return false;
    }
    v = static_cast<int>(n);
    return true;
  }
  why = "expected an integer";
  return false;
}
bool readValue(const Json& j, float& v, FieldContext&, std::string& why) {
  if (j.is_number()) { v = toFloat(j.get<double>()); return true; }
  why = "expected a number";
  return false;
}
bool readValue(const Json& j, double& v, FieldContext&, std::string& why) {
  if (j.is_number()) { v = j.get<double>(); return true; }
  why = "expected a number";
  return false;
}
bool readValue(const Json& j, std::string& v, FieldContext&, std::string& why) {
  if (j.is_string()) { v = j.get<std::string>(); return true; }
  why = "expected a text";
  return false;
}
bool readFloats(const Json& j, float* out, int minCount, int maxCount, std::string& why) {
  if (j.is_array() && static_cast<int>(j.size()) >= minCount && static_cast<int>(j.size()) <= maxCount) {
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) { why = "expected numbers"; return false; }
      out[i] = toFloat(j[i].get<double>());
    }
    return true;
  }
  if (j.is_object()) {
    static const char* names[] = {"x", "y", "z", "w"};
    int found = 0;
    for (int i = 0; i < maxCount; ++i) {
      auto it = j.find(names[i]);
      if (it != j.end()) {
        if (!it->is_number()) { why = "expected numbers"; return false; }
        out[i] = toFloat(it->get<double>());
        ++found;
      }
    }
    // Members left out keep the values `out` holds (a map's class property saves only the
    // members the designer changed); lists must be complete.
    if (found >= 1 && found == static_cast<int>(j.size())) return true;
  }
  why = "expected " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " numbers";
  return false;
}
bool readValue(const Json& j, Vec2& v, FieldContext&, std::string& why) {
  float f[2] = {v.x, v.y};
  if (!readFloats(j, f, 2, 2, why)) return false;
  v = {f[0], f[1]};
  return true;
}
bool readValue(const Json& j, Vec3& v, FieldContext&, std::string& why) {
  float f[3] = {v.x, v.y, 0};
  if (!readFloats(j, f, 2, 3, why)) return false;
  v = {f[0], f[1], f[2]};
  return true;
}
bool readValue(const Json& j, Color& v, FieldContext&, std::string& why) {
  if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9) &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      unsigned long bits = std::stoul(s.substr(1), nullptr, 16);
      if (s.size() == 7) bits = (bits << 8) | 0xff;
      v = {((bits >> 24) & 0xff) / 255.0f, ((bits >> 16) & 0xff) / 255.0f, ((bits >> 8) & 0xff) / 255.0f,
           (bits & 0xff) / 255.0f};
      return true;
    }
    why = "expected a colour like #rrggbb";
    return false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) { why = "expected numbers"; return false; }
      f[i] = toFloat(j[i].get<double>());
    }
    v = {f[0], f[1], f[2], f[3]};
    return true;
  }
  why = "expected a colour ([r, g, b, a] or #rrggbb)";
  return false;
}

const Json* JsonFieldReader::take(const char* name) {
  auto it = object_.find(name);
  if (it == object_.end()) return nullptr;
  // Noted before the value is converted, so a field of the wrong type is not reported as unknown
  // as well.
  matched_.emplace_back(name);
  return &*it;
}

void JsonFieldReader::fail(const char* name, const std::string& why) {
  ctx_.error(std::string("field '") + name + "': " + why);
}

void JsonFieldReader::keepDefault(const char* name, const Json& j) {
  ctx_.warning(std::string("field '") + name + "': " + fieldjson::text(j) +
               " is not a finite number; keeping the default");
}

// `used` is the value really stored, after conversion to the field's type. Reading 9 for a range
// of 0.05 to 5 ends in "9 is outside 0.05 to 5; using 5".
void JsonFieldReader::clamped(const char* name, const Json& j, FieldRange range, double used) {
  ctx_.warning(std::string("field '") + name + "': " + fieldjson::text(j) + " is outside " +
               numberText(range.min) + " to " + numberText(range.max) + "; using " + numberText(used));
}

// Must run after the fields() list was walked, or keys not yet taken would be reported. It checks
// one level only; a nested struct has its own reader and its own matched list.
void JsonFieldReader::reportUnknown(const Json& object, const std::vector<std::string>& matched) {
  for (auto it = object.begin(); it != object.end(); ++it)
    if (std::find(matched.begin(), matched.end(), it.key()) == matched.end())
      ctx_.error("unknown field '" + it.key() + "'");
}

}  // namespace host

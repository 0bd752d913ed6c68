#pragma once
// Internal to the map loader: reading fields of untrusted JSON without ever throwing. A field of
// the wrong type is reported (naming the file, the place and the field) and its default is used.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "host/core/Math.h"
#include "host/level/MapProperties.h"

namespace host::mapjson {

using Json = nlohmann::json;

// Collects the messages of one load; each is "<file>: <where>: <what>" and also goes to the log.
class ErrorList {
 public:
  ErrorList(std::string file, std::vector<std::string>& out) : file_(std::move(file)), out_(out) {}
  void add(std::string_view where, std::string_view what);
  const std::string& file() const { return file_; }

 private:
  std::string file_;
  std::vector<std::string>& out_;
};

// A place in the file ("layer 'Ground'", "object 12") that messages name.
struct Where {
  ErrorList& errors;
  std::string place;
  void error(std::string_view what) const { errors.add(place, what); }
  Where at(std::string_view inner) const;  // "<place>, <inner>"
};

// Optional fields: missing gives the fallback silently, a wrong type or range gives an error.
int readInt(const Json& obj, const char* key, int fallback, const Where& where, int min = INT32_MIN / 2,
            int max = INT32_MAX / 2);
float readFloat(const Json& obj, const char* key, float fallback, const Where& where);
bool readBool(const Json& obj, const char* key, bool fallback, const Where& where);
std::string readString(const Json& obj, const char* key, const Where& where);
// The array or object under key, or nullptr (missing, or wrong type: reported).
const Json* readArray(const Json& obj, const char* key, const Where& where);
const Json* readObject(const Json& obj, const char* key, const Where& where);

// "#RRGGBB" or "#AARRGGBB" (the editor's order). False for anything else.
bool parseColor(std::string_view text, Color& out);
Color readColor(const Json& obj, const char* key, Color fallback, const Where& where);

// The "properties" array of obj, typed; class-typed properties are flattened to "name.member".
void readProperties(const Json& obj, Properties& out, const Where& where);

}  // namespace host::mapjson

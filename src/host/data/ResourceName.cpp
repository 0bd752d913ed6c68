/*
 * Judges a resource name in one pass over its characters, noting the single '.' it may hold, then
 * checks where that dot sits in the last part, and returns the first problem found as a phrase.
 */
#include "host/data/ResourceName.h"

namespace host {

namespace {
bool plainChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
         c == '-';
}
}  // namespace

const char* checkResourceName(std::string_view name, NameKind kind) {
  if (name.empty()) return "is empty";
  if (name.front() == '/') return "starts with '/'";
  if (name.back() == '/') return "ends with '/'";
  size_t lastSlash = name.rfind('/');
  std::string_view last = lastSlash == std::string_view::npos ? name : name.substr(lastSlash + 1);
  size_t dot = std::string_view::npos;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '/') {
      if (i > 0 && name[i - 1] == '/') return "has an empty name part ('//')";
      continue;
    }
    if (c == '.') {
      if (kind == NameKind::TypeName) return "contains '.' (a type is a prefab name, not a file)";
      // The npos test matters because npos is the largest size_t: without it a name with no slash
      // would have its dot refused here.
      if (i <= lastSlash && lastSlash != std::string_view::npos) return "has '.' in a folder part";
      if (dot != std::string_view::npos) return "has more than one '.'";
      dot = i;
      continue;
    }
    if (!plainChar(c)) return "contains a character other than letters, digits, spaces, '_', '-' and '/'";
  }
  if (dot != std::string_view::npos) {
    // Dot position within the last part: "levels/a.tmj" gives 8 - 7 = 1, while "levels/.tmj" gives
    // 0 and is refused.
    size_t at = dot - (lastSlash == std::string_view::npos ? 0 : lastSlash + 1);
    if (at == 0) return "has a name part starting with '.'";
    if (at + 1 == last.size()) return "ends with '.'";
  }
  return nullptr;
}

}  // namespace host

#include "host/core/EnumNames.h"

namespace host::detail {
namespace {
// What follows "NAME = " in the compiler's spelling, up to the end of that argument.
std::string_view argument(std::string_view spelling, std::string_view name) {
  const std::string key = std::string(name) + " = ";
  size_t at = spelling.find(key);
  if (at == std::string_view::npos) return {};
  std::string_view rest = spelling.substr(at + key.size());
  return rest.substr(0, rest.find_first_of(";]"));
}
}  // namespace

std::string enumValueName(std::string_view spelling) {
  std::string_view v = argument(spelling, "V");
  // A number that names no value is spelt as a cast: "(Outer::Type)7".
  if (v.empty() || v.front() == '(') return {};
  size_t colon = v.rfind("::");
  return std::string(colon == std::string_view::npos ? v : v.substr(colon + 2));
}

std::string enumTypeName(std::string_view spelling) { return std::string(argument(spelling, "E")); }

}  // namespace host::detail

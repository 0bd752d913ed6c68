#pragma once
// The names of an enumeration's values, read from the compiler's own spelling of a template
// argument, so that the names tools show (the level editor's drop-downs) are always the code's.
// Scoped enumerations only: their values 0 .. kMaxEnumValue - 1 are looked at.
#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace host {

constexpr int kMaxEnumValue = 64;

namespace detail {
template <auto V>
constexpr std::string_view enumValueSpelling() {
  return __PRETTY_FUNCTION__;  // "... [with auto V = Outer::Type::Name; ...]" or "(Outer::Type)7"
}
// The value's name, or "" when the number names no value.
std::string enumValueName(std::string_view spelling);
// The enumeration's qualified name ("DarkRoomTrigger::Type").
std::string enumTypeName(std::string_view spelling);
template <class E>
constexpr std::string_view enumTypeSpelling() {
  return __PRETTY_FUNCTION__;  // "... [with E = Outer::Type; ...]"
}
}  // namespace detail

template <class E>
concept ScopedEnum = std::is_enum_v<E> && !std::is_convertible_v<E, std::underlying_type_t<E>>;

struct EnumInfo {
  std::string typeName;
  // Names by value, from 0 to the last named value; a number without a name is named by itself.
  std::vector<std::string> names;
};

template <ScopedEnum E>
EnumInfo enumInfo() {
  EnumInfo info;
  info.typeName = detail::enumTypeName(detail::enumTypeSpelling<E>());
  const auto spellings = []<int... I>(std::integer_sequence<int, I...>) {
    return std::array<std::string_view, sizeof...(I)>{detail::enumValueSpelling<static_cast<E>(I)>()...};
  }(std::make_integer_sequence<int, kMaxEnumValue>{});
  size_t last = 0;
  std::vector<std::string> all;
  for (size_t i = 0; i < spellings.size(); ++i) {
    all.push_back(detail::enumValueName(spellings[i]));
    if (!all.back().empty()) last = i + 1;
  }
  for (size_t i = 0; i < last; ++i) info.names.push_back(all[i].empty() ? std::to_string(i) : all[i]);
  return info;
}

}  // namespace host

#pragma once
// English names of regions and of their currencies, looked up by the locale's region code.
#include <string_view>

namespace host {

struct Region {
  std::string_view code;      // ISO 3166 two-letter code, upper case
  std::string_view name;      // "United States"
  std::string_view currency;  // "US Dollar"
};

// The region of a two-letter code (any case); nullptr when the table does not know it.
const Region* findRegion(std::string_view code);

// The region letters of a locale text, as written: "en_US.UTF-8" gives "US", "en-us" gives "us";
// "C", "POSIX", "" and texts without a two-letter region give "".
std::string_view regionCodeOfLocale(std::string_view locale);

}  // namespace host

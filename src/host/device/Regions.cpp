/*
 * Turns a locale text into a region's English names in two separate steps. regionCodeOfLocale()
 * cuts the two region letters out of the text as written, and findRegion() looks such letters up
 * in a constant table, ignoring their case. Neither step allocates or keeps state. A locale
 * without a usable region gives an empty view, which findRegion() in turn answers with nullptr, so
 * the two can be chained without a check between them.
 */
#include "host/device/Regions.h"

#include <array>
#include <cctype>

namespace host {
namespace {

// std::to_array counts the rows, so one can be added without touching a size. Codes must be
// written in upper case, because findRegion() raises only the caller's letters and a lower-case
// row would never match. Currencies repeat across regions, so only the code identifies a row; were
// a code listed twice, the first row would win.
constexpr std::array kRegions = std::to_array<Region>({
    {"AE", "United Arab Emirates", "UAE Dirham"},
    {"AM", "Armenia", "Armenian Dram"},
    {"AR", "Argentina", "Argentine Peso"},
    {"AT", "Austria", "Euro"},
    {"AU", "Australia", "Australian Dollar"},
    {"AZ", "Azerbaijan", "Azerbaijani Manat"},
    {"BD", "Bangladesh", "Bangladeshi Taka"},
    {"BE", "Belgium", "Euro"},
    {"BG", "Bulgaria", "Bulgarian Lev"},
    {"BO", "Bolivia", "Bolivian Boliviano"},
    {"BR", "Brazil", "Brazilian Real"},
    {"BY", "Belarus", "Belarusian Ruble"},
    {"CA", "Canada", "Canadian Dollar"},
    {"CH", "Switzerland", "Swiss Franc"},
    {"CL", "Chile", "Chilean Peso"},
    {"CN", "China", "Chinese Yuan"},
    {"CO", "Colombia", "Colombian Peso"},
    {"CR", "Costa Rica", "Costa Rican Colon"},
    {"CY", "Cyprus", "Euro"},
    {"CZ", "Czechia", "Czech Koruna"},
    {"DE", "Germany", "Euro"},
    {"DK", "Denmark", "Danish Krone"},
    {"DO", "Dominican Republic", "Dominican Peso"},
    {"DZ", "Algeria", "Algerian Dinar"},
    {"EC", "Ecuador", "US Dollar"},
    {"EE", "Estonia", "Euro"},
    {"EG", "Egypt", "Egyptian Pound"},
    {"ES", "Spain", "Euro"},
    {"ET", "Ethiopia", "Ethiopian Birr"},
    {"FI", "Finland", "Euro"},
    {"FR", "France", "Euro"},
    {"GB", "United Kingdom", "British Pound"},
    {"GE", "Georgia", "Georgian Lari"},
    {"GH", "Ghana", "Ghanaian Cedi"},
    {"GR", "Greece", "Euro"},
    {"GT", "Guatemala", "Guatemalan Quetzal"},
    {"HK", "Hong Kong", "Hong Kong Dollar"},
    {"HR", "Croatia", "Euro"},
    {"HU", "Hungary", "Hungarian Forint"},
    {"ID", "Indonesia", "Indonesian Rupiah"},
    {"IE", "Ireland", "Euro"},
    {"IL", "Israel", "Israeli New Shekel"},
    {"IN", "India", "Indian Rupee"},
    {"IQ", "Iraq", "Iraqi Dinar"},
    {"IR", "Iran", "Iranian Rial"},
    {"IS", "Iceland", "Icelandic Krona"},
    {"IT", "Italy", "Euro"},
    {"JM", "Jamaica", "Jamaican Dollar"},
    {"JO", "Jordan", "Jordanian Dinar"},
    {"JP", "Japan", "Japanese Yen"},
    {"KE", "Kenya", "Kenyan Shilling"},
    {"KH", "Cambodia", "Cambodian Riel"},
    {"KR", "South Korea", "South Korean Won"},
    {"KW", "Kuwait", "Kuwaiti Dinar"},
    {"KZ", "Kazakhstan", "Kazakhstani Tenge"},
    {"LA", "Laos", "Lao Kip"},
    {"LB", "Lebanon", "Lebanese Pound"},
    {"LK", "Sri Lanka", "Sri Lankan Rupee"},
    {"LT", "Lithuania", "Euro"},
    {"LU", "Luxembourg", "Euro"},
    {"LV", "Latvia", "Euro"},
    {"MA", "Morocco", "Moroccan Dirham"},
    {"MM", "Myanmar", "Myanmar Kyat"},
    {"MN", "Mongolia", "Mongolian Tugrik"},
    {"MT", "Malta", "Euro"},
    {"MX", "Mexico", "Mexican Peso"},
    {"MY", "Malaysia", "Malaysian Ringgit"},
    {"NG", "Nigeria", "Nigerian Naira"},
    {"NL", "Netherlands", "Euro"},
    {"NO", "Norway", "Norwegian Krone"},
    {"NP", "Nepal", "Nepalese Rupee"},
    {"NZ", "New Zealand", "New Zealand Dollar"},
    {"PA", "Panama", "Panamanian Balboa"},
    {"PE", "Peru", "Peruvian Sol"},
    {"PH", "Philippines", "Philippine Peso"},
    {"PK", "Pakistan", "Pakistani Rupee"},
    {"PL", "Poland", "Polish Zloty"},
    {"PR", "Puerto Rico", "US Dollar"},
    {"PT", "Portugal", "Euro"},
    {"PY", "Paraguay", "Paraguayan Guarani"},
    {"QA", "Qatar", "Qatari Riyal"},
    {"RO", "Romania", "Romanian Leu"},
    {"RS", "Serbia", "Serbian Dinar"},
    {"RU", "Russia", "Russian Ruble"},
    {"SA", "Saudi Arabia", "Saudi Riyal"},
    {"SE", "Sweden", "Swedish Krona"},
    {"SG", "Singapore", "Singapore Dollar"},
    {"SI", "Slovenia", "Euro"},
    {"SK", "Slovakia", "Euro"},
    {"TH", "Thailand", "Thai Baht"},
    {"TN", "Tunisia", "Tunisian Dinar"},
    {"TR", "Turkey", "Turkish Lira"},
    {"TW", "Taiwan", "New Taiwan Dollar"},
    {"UA", "Ukraine", "Ukrainian Hryvnia"},
    {"US", "United States", "US Dollar"},
    {"UY", "Uruguay", "Uruguayan Peso"},
    {"UZ", "Uzbekistan", "Uzbekistani Som"},
    {"VE", "Venezuela", "Venezuelan Bolivar"},
    {"VN", "Vietnam", "Vietnamese Dong"},
    {"ZA", "South Africa", "South African Rand"},
});

// The cast to unsigned char matters here and in isLetter(): passing a negative char to the cctype
// functions is undefined behaviour, and a locale text can hold bytes above 0x7f.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

const Region* findRegion(std::string_view code) {
  // Also turns away the empty code, and keeps the reads of code[0] and code[1] below in range.
  if (code.size() != 2) return nullptr;
  // The loop variable must stay a reference: the address returned is that of the table row, which
  // lives as long as the program.
  for (const Region& r : kRegions)
    if (r.code[0] == upper(code[0]) && r.code[1] == upper(code[1])) return &r;
  return nullptr;
}

// language[_REGION][.codeset][@modifier], or the language-REGION form of web locales.
std::string_view regionCodeOfLocale(std::string_view locale) {
  // The suffix goes first because it can hold a separator of its own: "C.UTF-8" would otherwise
  // split at the dash and offer "8" as its region. Without a suffix the search gives npos and
  // substr keeps the whole text.
  locale = locale.substr(0, locale.find_first_of(".@"));
  size_t separator = locale.find_first_of("_-");
  if (separator == std::string_view::npos) return {};
  std::string_view region = locale.substr(separator + 1);
  // "de_DE@euro" arrives here as "DE" and passes, while "es_419" gives "419" and is dropped for
  // its length. The result is a view into the caller's text, so that text must outlive it.
  if (region.size() != 2 || !isLetter(region[0]) || !isLetter(region[1])) return {};
  return region;
}

}  // namespace host

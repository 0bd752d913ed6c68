#include "host/level/MapBudget.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "host/level/MapContext.h"

namespace host::mapjson {
namespace {

bool take(long long& left, long long count, const Where& where, const std::string& what) {
  if (count <= left) {
    left -= count;
    return true;
  }
  where.error(what);
  return false;
}

// Counts values and stops at the limit; keys and the document are never built.
struct ValueCounter : nlohmann::json_sax<Json> {
  long long values = 0;
  bool over() { return ++values > MapBudget::kMaxJsonValues ? false : true; }
  bool null() override { return over(); }
  bool boolean(bool) override { return over(); }
  bool number_integer(number_integer_t) override { return over(); }
  bool number_unsigned(number_unsigned_t) override { return over(); }
  bool number_float(number_float_t, const string_t&) override { return over(); }
  bool string(string_t&) override { return over(); }
  bool binary(binary_t&) override { return over(); }
  bool start_object(std::size_t) override { return over(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return over(); }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

}  // namespace

bool MapBudget::takeObject(const Where& where) {
  return take(objectsLeft, 1, where,
              "is past the " + std::to_string(kMaxObjects) + " objects a map may have; it and the rest are skipped");
}

bool MapBudget::takeTileset(const Where& where) {
  return take(tilesetsLeft, 1, where,
              "is past the " + std::to_string(kMaxTilesets) + " tilesets a map may have; it is skipped");
}

bool MapBudget::takePoints(long long count, const Where& where) {
  if (count > kMaxObjectPoints) {
    where.error("has " + std::to_string(count) + " points, more than the " + std::to_string(kMaxObjectPoints) +
                " a shape may have; its points are skipped");
    return false;
  }
  return take(pointsLeft, count, where,
              "takes the map past the " + std::to_string(kMaxPoints) + " shape points it may have; its points are skipped");
}

bool MapBudget::takeProperties(long long count, const Where& where) {
  return take(propertiesLeft, count, where,
              "takes the map past the " + std::to_string(kMaxProperties) +
                  " custom properties it may have; its properties are skipped");
}

bool MapBudget::takeDecodedCells(long long count, const Where& where) {
  return take(decodedCellsLeft, count, where,
              "takes the map past the " + std::to_string(kMaxDecodedCells) +
                  " cells of tile data it may unpack; its data is not read");
}

bool roomForCells(const MapContext& ctx, long long cells, const Where& where) {
  if (ctx.cellsAllocated + cells <= kMaxMapCells) return true;
  where.error("makes the map's layers together larger than " + std::to_string(kMaxMapCells) + " cells; it is left empty");
  return false;
}

bool chargeOwnProperties(const Json& json, MapContext& ctx, const Where& where) {
  auto list = json.find("properties");
  if (list == json.end() || !list->is_array()) return true;  // nothing to charge; the reader reports a wrong type
  return ctx.budget.takeProperties(static_cast<long long>(list->size()), where);
}

bool chargeTemplate(const ObjectTemplate& t, MapContext& ctx, const Where& where) {
  if (!ctx.budget.takeProperties(t.propertyCount, where)) return false;
  if (t.valueCount <= ctx.budget.copiedValuesLeft) {
    ctx.budget.copiedValuesLeft -= t.valueCount;
    return true;
  }
  where.error("its template would be copied past the " + std::to_string(MapBudget::kMaxJsonValues) +
              " values a map may take from templates; the template is not applied");
  return false;
}

long long countJsonValues(const Json& json) {
  long long count = 1;
  if (json.is_structured())
    for (const Json& inner : json) count += countJsonValues(inner);
  return count;
}

bool MapBudget::takeFilledCells(const std::vector<std::uint32_t>& gids, const Where& where) {
  const auto filled = static_cast<long long>(gids.size() - static_cast<size_t>(std::count(gids.begin(), gids.end(), 0u)));
  return take(filledCellsLeft, filled, where,
              "takes the map past the " + std::to_string(kMaxFilledCells) + " tiles it may hold; the layer is left empty");
}

bool jsonWithinBudget(std::string_view text, std::string& problem) {
  ValueCounter counter;
  nlohmann::json::sax_parse(text.begin(), text.end(), &counter, nlohmann::json::input_format_t::json, false);
  if (counter.values <= MapBudget::kMaxJsonValues) return true;
  problem = "holds more than " + std::to_string(MapBudget::kMaxJsonValues) + " JSON values, more than any map needs";
  return false;
}

}  // namespace host::mapjson

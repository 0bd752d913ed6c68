// Feeds arbitrary bytes to the level map loader as map JSON: it must report errors, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/core/Log.h"
#include "host/level/MapLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    host::Log::setEcho(false);
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Tilesets are looked up next to the seed maps, so external references get exercised too.
  host::MapLoader::loadFromString(text, "fuzz.tmj", RIDGELINE_FUZZ_MAP_DIR);
  return 0;
}

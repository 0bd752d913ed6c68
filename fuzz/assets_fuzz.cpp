// Fuzzes the smaller loaders of outside data: animation controllers, WAV files and the ad
// settings. The first byte picks the loader; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/ads/AdSettings.h"
#include "host/anim/AnimatorController.h"
#include "host/audio/WavFile.h"
#include "host/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  host::Log::setEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t kind = data[0] % 3;
  ++data;
  --size;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  switch (kind) {
    case 0: {
      auto c = host::AnimatorController::fromJsonText(text, "fuzz.json", "/nonexistent");
      (void)c;
      break;
    }
    case 1: {
      host::WavData wav;
      std::string error;
      host::parseWav(data, size, wav, error, true);
      break;
    }
    case 2: {
      host::AdSettings settings;
      settings.applyJson(text, "fuzz.json");
      break;
    }
  }
  return 0;
}

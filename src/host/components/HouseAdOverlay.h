#pragma once
// Draws the built-in house-ad service's cards and banner over the game and passes taps to it.
// The service keeps the logic; this only shows its view and forwards touches and the close keys
// (Escape, Back, pad B).
#include <array>

#include "host/core/Engine.h"
#include "host/input/Input.h"

namespace host {

class HouseAdService;
class DrawList;

class HouseAdOverlay final : public EngineModule {
 public:
  explicit HouseAdOverlay(HouseAdService& service);
  ~HouseAdOverlay() override;
  void frameStart() override;  // taps (after the input was fed this frame)
  void paint(DrawList& overlay, float outputWidth, float outputHeight);

 private:
  HouseAdService& service_;
  char countdown_[32] = {};
  char closeIn_[16] = {};
  std::array<KeyId, 3> closeKeys_{Input::kUnknownKey, Input::kUnknownKey, Input::kUnknownKey};
};

}  // namespace host

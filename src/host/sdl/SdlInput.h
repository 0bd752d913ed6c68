#pragma once
// Turns SDL events into host::Input: keys by SDL's key names, the left mouse button as pointer 0,
// touches as pointers 1.., and game controllers as key-like buttons "Pad A", "Pad B", "Pad X",
// "Pad Y", "Pad Start", "Pad Back", "Pad Left Shoulder", ..., with the d-pad and the left stick
// (past a dead zone) both driving "Pad Left", "Pad Right", "Pad Up", "Pad Down".
#include <SDL.h>

#include <array>
#include <vector>

#include "host/input/Input.h"

namespace host {

class SdlInput {
 public:
  // Stick deflection (of 32767) below which the stick counts as centred.
  static constexpr int kStickDeadZone = 12000;
  static constexpr int kTriggerThreshold = 16000;

  explicit SdlInput(Input& input);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Window coordinates (mouse) to output pixels, for high-DPI screens; and the output size that
  // normalised touch coordinates are spread over.
  void setPixelScale(Vec2 windowToPixels) { windowToPixels_ = windowToPixels; }
  void setOutputSize(Vec2 pixels) { output_ = pixels; }

  // Returns true when the event was an input event it used.
  bool handle(const SDL_Event& e);
  // Opens every controller already plugged in (SDL also reports them as "added" events).
  void openControllers();

 private:
  // A key-like button held by several sources (d-pad and stick, or two pads) goes down with the
  // first and up with the last.
  void press(KeyId id, bool& source, bool down);
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    std::array<bool, 4> stick{};     // left, right, up, down
    std::array<bool, 2> triggers{};
  };
  Pad* padFor(SDL_JoystickID instance);
  // Closes the controller; `release` also lets go of what it held (an unplugged pad).
  void closePad(Pad& pad, bool release = true);
  int touchSlot(SDL_FingerID finger, bool create);
  Vec2 touchPixels(float x, float y) const { return {x * output_.x, y * output_.y}; }

  Input& input_;
  Vec2 windowToPixels_{1, 1};
  Vec2 output_{kReferenceWidth, kReferenceHeight};
  std::vector<Pad> pads_;
  std::vector<int> holdCount_;  // per key id, for buttons with several sources
  std::array<KeyId, SDL_CONTROLLER_BUTTON_MAX> buttonKeys_{};
  std::array<KeyId, 4> directionKeys_{};
  std::array<KeyId, 2> triggerKeys_{};
  std::array<SDL_FingerID, Input::kMaxPointers> fingers_{};
  std::array<bool, Input::kMaxPointers> fingerUsed_{};
};

}  // namespace host

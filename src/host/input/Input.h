#pragma once
// Input state for one frame: keys held / pressed this frame / released this frame, and pointers
// (touches, with the mouse acting as pointer 0). Keys are addressed by the names SDL_GetKeyName
// gives ("Left", "Space", "Left Ctrl", "R", "Return", ...) and by gamepad button names ("Pad A",
// "Pad Left", "Pad Start", ...). Backends and input-script replays feed it through keyDown/keyUp and
// pointerDown/Move/Up; the frame loop calls beginFrame() before feeding a new frame's events.
//
// Per-frame lookups allocate nothing: intern a name once with keyId() and ask held(id), or ask by
// name (a lookup in the intern table, no copy). Names compare case-insensitively, so an input script
// may write "r" for "R".
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/core/Math.h"

namespace host {

using KeyId = std::uint16_t;

// The interface's reference resolution: positions are also reported in these units.
constexpr float kReferenceWidth = 1280.0f;
constexpr float kReferenceHeight = 720.0f;

struct Pointer {
  int id = 0;            // 0 = mouse; touches get small ids from 1
  Vec2 pixel;            // screen pixels, origin top-left, y down
  Vec2 reference;        // the same point in the 1280x720 reference canvas
  bool held = false;     // down now
  bool pressed = false;  // went down this frame
  bool released = false; // went up this frame (the pointer stays listed until the next frame)
  bool moved = false;    // moved this frame while down
};

class Input {
 public:
  static constexpr int kMaxPointers = 10;

  Input();

  // The id of a key name, interned on first use (only that first call allocates).
  KeyId keyId(std::string_view name);
  // The id of a name already interned, or kUnknownKey without interning it.
  KeyId findKey(std::string_view name) const;
  const std::string& keyName(KeyId id) const;
  // How many names are interned: ids run from 0 to keyCount() - 1.
  std::size_t keyCount() const { return names_.size(); }
  static constexpr KeyId kUnknownKey = 0xFFFF;

  bool held(KeyId id) const { return id < keys_.size() && (keys_[id] & kHeld); }
  bool pressed(KeyId id) const { return id < keys_.size() && (keys_[id] & kPressed); }
  bool released(KeyId id) const { return id < keys_.size() && (keys_[id] & kReleased); }
  bool held(std::string_view name) const { return held(findKey(name)); }
  bool pressed(std::string_view name) const { return pressed(findKey(name)); }
  bool released(std::string_view name) const { return released(findKey(name)); }
  // Any key went down this frame ("press any key").
  bool anyKeyPressed() const { return anyPressed_; }
  // Any key or button is down now.
  bool anyKeyHeld() const {
    for (std::uint8_t k : keys_)
      if (k & kHeld) return true;
    return false;
  }

  // Feeding. A down for a key already held is a repeat and is ignored, as is an up for a key not held.
  void keyDown(KeyId id);
  void keyUp(KeyId id);
  void keyDown(std::string_view name) { keyDown(keyId(name)); }
  void keyUp(std::string_view name) { keyUp(keyId(name)); }
  // Everything held goes up (the window lost focus: the keys' up events will never come).
  void releaseAll();
  // Clears this frame's press of a key that something already acted on (the interface pressed a
  // button with it), so later readers in the frame do not act on it too. The key stays held.
  void consumePress(KeyId id) {
    if (id < keys_.size()) keys_[id] &= static_cast<std::uint8_t>(~kPressed);
  }

  // Clears this frame's pressed / released edges and forgets pointers released last frame.
  void beginFrame();

  // Pointers, by backend id (0 = mouse). A down for an id already down counts as a move; more than
  // kMaxPointers at once are ignored.
  void pointerDown(int id, Vec2 pixel);
  void pointerMove(int id, Vec2 pixel);
  void pointerUp(int id, Vec2 pixel);
  std::span<const Pointer> pointers() const { return {pointers_.data(), pointerCount_}; }
  const Pointer* pointer(int id) const;

  // The output size in pixels and the canvas scale (pixels per reference unit). A scale of 0 uses
  // the height match: height / 720, the rule the interface canvas follows.
  void setScreen(Vec2 pixelSize, float pixelsPerReferenceUnit = 0.0f);
  Vec2 screenSize() const { return screen_; }
  Vec2 toReference(Vec2 pixel) const { return pixel / referenceScale_; }
  Vec2 toPixels(Vec2 reference) const { return reference * referenceScale_; }

 private:
  static constexpr std::uint8_t kHeld = 1, kPressed = 2, kReleased = 4;

  struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const;
  };
  struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };

  Pointer* findPointer(int id);
  void touch(Pointer& p, Vec2 pixel);

  std::unordered_map<std::string, KeyId, NoCaseHash, NoCaseEqual> ids_;
  std::vector<std::string> names_;
  std::vector<std::uint8_t> keys_;
  bool anyPressed_ = false;

  std::array<Pointer, kMaxPointers> pointers_{};
  std::size_t pointerCount_ = 0;
  Vec2 screen_{kReferenceWidth, kReferenceHeight};
  float referenceScale_ = 1.0f;
};

}  // namespace host

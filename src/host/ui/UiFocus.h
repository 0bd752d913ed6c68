#pragma once
// Keyboard and gamepad focus for the interface (see FocusScope). The interface module tells it,
// while it lays the canvases out, which scopes are on screen and which usable buttons each holds;
// at the start of the next frame it reads the keys and moves, presses or backs out. Keys it acts
// on are consumed (their press edge cleared), so the game behind a panel does not also see them:
// Space pressing "Next" on the finish panel does not make the hero jump.
//
// Nothing is allocated per frame once the lists have grown to the interface's size.
#include <array>
#include <vector>

#include "host/core/Math.h"
#include "host/core/Object.h"
#include "host/input/Input.h"
#include "host/render/DrawList.h"

namespace host {

class Button;
class FocusScope;
class GameObject;

class UiFocus {
 public:
  UiFocus();

  // ---- Filled by the layout walk, in drawing order (the last scope is the topmost).
  void beginLayout();
  int addScope(FocusScope* scope);
  void addButton(int scope, Button* button, Rect pixels);
  // Draws the frame around the focused button as laid out now; `scale` is pixels per canvas unit.
  void draw(DrawList& list, float scale) const;

  // ---- Once per frame, after the input was fed.
  void update(Input& input);

  GameObject* focused() const;
  // Focuses `object` when it is a usable button of the front scope; false otherwise.
  bool setFocus(GameObject* object);

 private:
  struct Entry {
    Ref<GameObject> object;
    Ref<Button> button;
    Rect pixels;
    int scope = -1;
  };
  struct Keys {
    std::array<KeyId, 4> left{}, right{}, up{}, down{};
    KeyId tab = 0, shiftL = 0, shiftR = 0;
    std::array<KeyId, 5> press{};
    std::array<KeyId, 4> back{};
  };

  const Entry* entryOf(const GameObject* object) const;
  bool usable(const Entry& e) const;
  const Entry* first(const FocusScope& scope, int index) const;
  void move(float dx, float dy, int scope);
  void step(int by, int scope);
  template <size_t N>
  bool pressedAny(Input& input, const std::array<KeyId, N>& keys) const;
  void internKeys(Input& input);

  std::vector<Ref<FocusScope>> scopes_;
  std::vector<Entry> entries_;
  Ref<FocusScope> front_;
  Ref<GameObject> focused_;
  const Input* keysOf_ = nullptr;
  Keys keys_;
};

}  // namespace host

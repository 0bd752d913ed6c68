#include "host/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/core/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/FocusScope.h"

namespace host {

namespace {
constexpr float kAcrossWeight = 2;  // a step sideways counts double when looking for a neighbour
const Color kFrameColor{1.0f, 0.82f, 0.25f, 1.0f};
}  // namespace

UiFocus::UiFocus() {
  scopes_.reserve(16);
  entries_.reserve(64);
}

void UiFocus::beginLayout() {
  scopes_.clear();
  entries_.clear();
}

int UiFocus::addScope(FocusScope* scope) {
  scopes_.push_back(scope);
  return static_cast<int>(scopes_.size()) - 1;
}

void UiFocus::addButton(int scope, Button* button, Rect pixels) {
  if (scope < 0 || !button) return;
  entries_.push_back({button->gameObject(), button, pixels, scope});
}

const UiFocus::Entry* UiFocus::entryOf(const GameObject* object) const {
  if (!object) return nullptr;
  for (const Entry& e : entries_)
    if (e.object.get() == object) return &e;
  return nullptr;
}

bool UiFocus::usable(const Entry& e) const {
  const Button* b = e.button.get();
  const GameObject* o = e.object.get();
  return b && o && o->activeInHierarchy() && b->enabled() && b->usable() && scopes_[e.scope].get() == front_.get();
}

const UiFocus::Entry* UiFocus::first(const FocusScope& scope, int index) const {
  if (const Entry* e = entryOf(scope.firstSelected.get()); e && e->scope == index && usable(*e)) return e;
  for (const Entry& e : entries_)
    if (e.scope == index && usable(e)) return &e;
  return nullptr;
}

GameObject* UiFocus::focused() const { return front_ ? focused_.get() : nullptr; }

bool UiFocus::setFocus(GameObject* object) {
  const Entry* e = entryOf(object);
  if (!e || !usable(*e)) return false;
  focused_ = object;
  return true;
}

void UiFocus::internKeys(Input& input) {
  if (keysOf_ == &input) return;
  keysOf_ = &input;
  keys_.left = {input.keyId("Left"), input.keyId("Pad Left"), Input::kUnknownKey, Input::kUnknownKey};
  keys_.right = {input.keyId("Right"), input.keyId("Pad Right"), Input::kUnknownKey, Input::kUnknownKey};
  keys_.up = {input.keyId("Up"), input.keyId("Pad Up"), Input::kUnknownKey, Input::kUnknownKey};
  keys_.down = {input.keyId("Down"), input.keyId("Pad Down"), Input::kUnknownKey, Input::kUnknownKey};
  keys_.tab = input.keyId("Tab");
  keys_.shiftL = input.keyId("Left Shift");
  keys_.shiftR = input.keyId("Right Shift");
  keys_.press = {input.keyId("Return"), input.keyId("Keypad Enter"), input.keyId("Space"), input.keyId("Pad A"),
                 input.keyId("Pad Start")};
  keys_.back = {input.keyId("Escape"), input.keyId("Pad B"), input.keyId("AC Back"), Input::kUnknownKey};
}

template <size_t N>
bool UiFocus::pressedAny(Input& input, const std::array<KeyId, N>& keys) const {
  bool any = false;
  for (KeyId k : keys)
    if (k != Input::kUnknownKey && input.pressed(k)) {
      input.consumePress(k);
      any = true;
    }
  return any;
}

void UiFocus::update(Input& input) {
  internKeys(input);
  // The front scope: the topmost one still on screen.
  FocusScope* front = nullptr;
  int index = -1;
  for (int i = static_cast<int>(scopes_.size()) - 1; i >= 0 && !front; --i) {
    FocusScope* s = scopes_[static_cast<size_t>(i)].get();
    if (s && s->isActiveAndEnabled()) {
      front = s;
      index = i;
    }
  }
  if (!front) {
    front_.reset();
    focused_.reset();
    return;
  }
  if (front != front_.get()) {
    front_ = front;
    focused_.reset();
  }
  const Entry* current = entryOf(focused_.get());
  if (!current || !usable(*current)) {
    current = first(*front, index);
    focused_ = current ? current->object.get() : nullptr;
  }
  if (!front->navigation) return;

  if (pressedAny(input, keys_.left)) move(-1, 0, index);
  if (pressedAny(input, keys_.right)) move(1, 0, index);
  if (pressedAny(input, keys_.up)) move(0, -1, index);
  if (pressedAny(input, keys_.down)) move(0, 1, index);
  if (input.pressed(keys_.tab)) {
    input.consumePress(keys_.tab);
    step(input.held(keys_.shiftL) || input.held(keys_.shiftR) ? -1 : 1, index);
  }
  if (pressedAny(input, keys_.press)) {
    if (const Entry* e = entryOf(focused_.get()); e && usable(*e)) e->button->click();
  }
  if (pressedAny(input, keys_.back)) {
    if (const Entry* e = entryOf(front->cancel.get()); e && usable(*e)) {
      e->button->click();
    } else if (!front->cancel) {
      for (const UiCall& call : front->onCancel) call.invoke(*front);
    }
  }
}

// The nearest usable button in the direction (dx, dy) (pixels, y down), preferring ones in line.
void UiFocus::move(float dx, float dy, int scope) {
  const Entry* from = entryOf(focused_.get());
  if (!from) return;
  const Vec2 c = from->pixels.center();
  // Buttons within 45 degrees of the direction first; only when there are none, any button on
  // that side (a lone button high up still gets reached with Right).
  for (const bool inCone : {true, false}) {
    const Entry* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Entry& e : entries_) {
      if (&e == from || e.scope != scope || !usable(e)) continue;
      const Vec2 d = e.pixels.center() - c;
      const float along = d.x * dx + d.y * dy;
      const float across = std::fabs(dx != 0 ? d.y : d.x);
      if (along <= 1 || (inCone && across > along)) continue;
      const float score = along + kAcrossWeight * across;
      if (score < bestScore) {
        bestScore = score;
        best = &e;
      }
    }
    if (best) {
      focused_ = best->object.get();
      return;
    }
  }
}

// Tab order: the drawing order of the panel's buttons, wrapping round.
void UiFocus::step(int by, int scope) {
  const int n = static_cast<int>(entries_.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (entries_[static_cast<size_t>(i)].object.get() == focused_.get()) at = i;
  for (int k = 1; k <= n; ++k) {
    const int i = ((at < 0 ? 0 : at) + by * k % n + n) % n;
    const Entry& e = entries_[static_cast<size_t>(i)];
    if (e.scope == scope && usable(e)) {
      focused_ = e.object.get();
      return;
    }
  }
}

void UiFocus::draw(DrawList& list, float scale) const {
  const Entry* e = entryOf(focused());
  if (!e || !usable(*e)) return;
  const float thickness = std::max(2.0f, std::round(4 * scale));
  const float gap = std::round(3 * scale);
  RectDraw d;
  d.color = kFrameColor;
  d.filled = false;
  d.space = Space::Screen;
  d.order = std::numeric_limits<short>::max();  // above every canvas
  for (float i = 0; i < thickness; i += 1) {
    const float out = gap + i;
    d.rect = {e->pixels.x - out, e->pixels.y - out, e->pixels.w + 2 * out, e->pixels.h + 2 * out};
    list.rect(d);
  }
}

}  // namespace host

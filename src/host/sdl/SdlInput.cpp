/*
 * Routes SDL events through handle() into the Input, which receives the resulting key and pointer
 * calls. Keyboard, mouse and touch events go straight to it, while pad buttons, stick directions
 * and triggers pass through press(), which counts holders per key id in holdCount_. Each Pad
 * remembers which of its own sources are down, so closePad() can release exactly those. The
 * constructor looks up the pad key ids first, since press() needs them before a controller event
 * is handled.
 */
#include "host/sdl/SdlInput.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "host/sdl/KeyNames.h"

namespace host {
namespace {
// Buttons without a case here share "Pad Other", so two of them held together count as two holders
// of one key.
const char* buttonName(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return "Pad A";
    case SDL_CONTROLLER_BUTTON_B: return "Pad B";
    case SDL_CONTROLLER_BUTTON_X: return "Pad X";
    case SDL_CONTROLLER_BUTTON_Y: return "Pad Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Pad Back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "Pad Guide";
    case SDL_CONTROLLER_BUTTON_START: return "Pad Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "Pad Left Stick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "Pad Right Stick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "Pad Left Shoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "Pad Right Shoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Pad Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Pad Right";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Pad Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Pad Down";
    default: return "Pad Other";
  }
}

const char* const kTriggerNames[] = {"Pad Left Trigger", "Pad Right Trigger"};

bool sameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

bool isPadButtonName(std::string_view name) {
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (sameNoCase(name, buttonName(b))) return true;
  for (const char* t : kTriggerNames)
    if (sameNoCase(name, t)) return true;
  return false;
}

bool isKnownKeyName(std::string_view name) {
  if (name.empty()) return false;
  if (isPadButtonName(name)) return true;
  // SDL needs a null-terminated string, which a string_view does not promise.
  const std::string text(name);
  return SDL_GetKeyFromName(text.c_str()) != SDLK_UNKNOWN;
}

SdlInput::SdlInput(Input& input) : input_(input) {
  // The d-pad buttons and directionKeys_ look up the same names, which lets press() count both on
  // one id.
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) buttonKeys_[b] = input_.keyId(buttonName(b));
  directionKeys_ = {input_.keyId("Pad Left"), input_.keyId("Pad Right"), input_.keyId("Pad Up"),
                    input_.keyId("Pad Down")};
  triggerKeys_ = {input_.keyId(kTriggerNames[0]), input_.keyId(kTriggerNames[1])};
  pads_.reserve(8);
  holdCount_.reserve(512);
  // Mouse clicks are the desktop's touches already; stop SDL from inventing a second copy either way.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

SdlInput::~SdlInput() {
  // Only the controllers are closed: the input state may already be gone (the program keeps it
  // beside the window, and the window goes last), and nobody reads it any more.
  for (Pad& p : pads_) closePad(p, /*release=*/false);
}

// `source` is the flag of one button or direction, so a repeated report of the same state changes
// nothing and no source is counted twice. With d-pad left held, pushing the stick left takes n
// from 1 to 2 without a second keyDown; letting go of one gives 1, and only the release of the
// other reaches 0 and sends keyUp.
void SdlInput::press(KeyId id, bool& source, bool down) {
  if (source == down || id == Input::kUnknownKey) return;
  source = down;
  // Ids index holdCount_ directly, so an id of 600 grows it to 601 entries.
  if (holdCount_.size() <= id) holdCount_.resize(id + 1u, 0);
  int& n = holdCount_[id];
  if (down && n++ == 0) input_.keyDown(id);
  if (!down && --n == 0) input_.keyUp(id);
  n = std::max(n, 0);
}

// Closed entries stay in pads_ with a null controller and are skipped here.
SdlInput::Pad* SdlInput::padFor(SDL_JoystickID instance) {
  for (Pad& p : pads_)
    if (p.controller && p.instance == instance) return &p;
  return nullptr;
}

void SdlInput::closePad(Pad& pad, bool release) {
  if (release) {
    // press() ignores sources that are not down, and a key still held by another pad stays down.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) press(buttonKeys_[b], pad.buttons[b], false);
    for (int d = 0; d < 4; ++d) press(directionKeys_[d], pad.stick[d], false);
    for (int t = 0; t < 2; ++t) press(triggerKeys_[t], pad.triggers[t], false);
  }
  if (pad.controller) SDL_GameControllerClose(pad.controller);
  pad.controller = nullptr;
  pad.instance = -1;
}

void SdlInput::openControllers() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // A made-up "added" event sends each pad through the same opening code as a hot-plugged one;
    // `which` is a device index here, not an instance id.
    SDL_Event e{};
    e.cdevice.type = SDL_CONTROLLERDEVICEADDED;
    e.cdevice.which = i;
    handle(e);
  }
}

// Looks for the finger's existing slot before taking a free one, so a finger never holds two.
// Returns -1 for an unknown finger when `create` is false, or when all slots are taken.
int SdlInput::touchSlot(SDL_FingerID finger, bool create) {
  for (int i = 0; i < Input::kMaxPointers; ++i)
    if (fingerUsed_[i] && fingers_[i] == finger) return i;
  if (!create) return -1;
  for (int i = 0; i < Input::kMaxPointers; ++i)
    if (!fingerUsed_[i]) {
      fingerUsed_[i] = true;
      fingers_[i] = finger;
      return i;
    }
  return -1;
}

bool SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return true;
      const char* name = SDL_GetKeyName(e.key.keysym.sym);
      if (!name || !*name) return true;
      KeyId id = input_.keyId(name);
      if (e.type == SDL_KEYDOWN) input_.keyDown(id);
      else input_.keyUp(id);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      Vec2 p{static_cast<float>(e.button.x) * windowToPixels_.x, static_cast<float>(e.button.y) * windowToPixels_.y};
      if (e.type == SDL_MOUSEBUTTONDOWN) input_.pointerDown(0, p);
      else input_.pointerUp(0, p);
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      input_.pointerMove(0, {static_cast<float>(e.motion.x) * windowToPixels_.x,
                             static_cast<float>(e.motion.y) * windowToPixels_.y});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a finger going down may claim a slot; movement or release of a finger that got none
      // is dropped.
      int slot = touchSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) return true;
      int id = slot + 1;  // 0 is the mouse
      Vec2 p = touchPixels(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERDOWN) input_.pointerDown(id, p);
      else if (e.type == SDL_FINGERMOTION) input_.pointerMove(id, p);
      else {
        input_.pointerUp(id, p);
        // The slot is freed only on release, so a finger keeps its pointer id for the whole touch.
        fingerUsed_[slot] = false;
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) return true;
      // "Added" events carry a device index, but the later controller events name the pad by
      // instance id, so that is what is stored.
      SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      if (padFor(instance)) {
        SDL_GameControllerClose(c);  // already open (reported at start and as an event)
        return true;
      }
      // Reuses a closed entry, so replugging does not keep growing pads_.
      auto slot = std::find_if(pads_.begin(), pads_.end(), [](const Pad& p) { return !p.controller; });
      Pad& pad = slot != pads_.end() ? *slot : pads_.emplace_back();
      pad = Pad{};
      pad.controller = c;
      pad.instance = instance;
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      if (Pad* p = padFor(e.cdevice.which)) closePad(*p);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* p = padFor(e.cbutton.which);
      if (!p || e.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return true;
      press(buttonKeys_[e.cbutton.button], p->buttons[e.cbutton.button], e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* p = padFor(e.caxis.which);
      if (!p) return true;
      int v = e.caxis.value;
      switch (e.caxis.axis) {
        // Each movement updates both opposite directions, so a jump from -20000 to 20000 releases
        // left before it presses right. A value of exactly 12000 still counts as centred.
        case SDL_CONTROLLER_AXIS_LEFTX:
          press(directionKeys_[0], p->stick[0], v < -kStickDeadZone);
          press(directionKeys_[1], p->stick[1], v > kStickDeadZone);
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's stick y grows downwards
          press(directionKeys_[2], p->stick[2], v < -kStickDeadZone);
          press(directionKeys_[3], p->stick[3], v > kStickDeadZone);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: press(triggerKeys_[0], p->triggers[0], v > kTriggerThreshold); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: press(triggerKeys_[1], p->triggers[1], v > kTriggerThreshold); break;
        default: break;
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace host

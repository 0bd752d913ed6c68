// SDL events through SdlInput into Input. Controllers are SDL virtual controllers, so no device
// is needed.
#include <gtest/gtest.h>
#include <memory>

#include "host/input/Input.h"
#include "host/sdl/KeyNames.h"
#include "host/sdl/SdlInput.h"

namespace host {
namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

TEST(SdlInput, KeysArriveUnderSdlKeyNames) {
  Input in;
  SdlInput sdl(in);
  const std::pair<SDL_Keycode, const char*> keys[] = {
      {SDLK_LEFT, "Left"},         {SDLK_RIGHT, "Right"},   {SDLK_UP, "Up"},         {SDLK_DOWN, "Down"},
      {SDLK_SPACE, "Space"},       {SDLK_LCTRL, "Left Ctrl"}, {SDLK_LSHIFT, "Left Shift"}, {SDLK_r, "R"},
      {SDLK_RETURN, "Return"},     {SDLK_ESCAPE, "Escape"}};
  for (auto [key, name] : keys) {
    in.beginFrame();
    EXPECT_TRUE(sdl.handle(keyEvent(SDL_KEYDOWN, key)));
    EXPECT_TRUE(in.pressed(name)) << name;
    in.beginFrame();
    sdl.handle(keyEvent(SDL_KEYDOWN, key, 1));  // auto-repeat is not a press
    EXPECT_FALSE(in.pressed(name)) << name;
    sdl.handle(keyEvent(SDL_KEYUP, key));
    EXPECT_TRUE(in.released(name)) << name;
  }
}

TEST(SdlInput, MouseIsPointerZeroAndTouchesFollowInPixels) {
  Input in;
  in.setScreen({2560, 1440});
  SdlInput sdl(in);
  sdl.setPixelScale({2, 2});  // a high-DPI window: 1 window unit = 2 pixels
  sdl.setOutputSize({2560, 1440});

  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 50;
  sdl.handle(down);
  ASSERT_NE(in.pointer(0), nullptr);
  EXPECT_EQ(in.pointer(0)->pixel, (Vec2{200, 100}));

  SDL_Event fake = down;  // a mouse event SDL made up from a touch: the touch itself counts
  fake.button.which = SDL_TOUCH_MOUSEID;
  fake.button.x = 999;
  sdl.handle(fake);
  EXPECT_EQ(in.pointer(0)->pixel, (Vec2{200, 100}));

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  sdl.handle(finger);
  ASSERT_EQ(in.pointers().size(), 2u);
  const Pointer& touch = in.pointers()[1];
  EXPECT_EQ(touch.id, 1);
  EXPECT_EQ(touch.pixel, (Vec2{1280, 360}));
  EXPECT_EQ(touch.reference, (Vec2{640, 180}));
  finger.type = SDL_FINGERUP;
  sdl.handle(finger);
  EXPECT_TRUE(in.pointer(1)->released);
}

class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
  }
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // Lets SDL turn the virtual state into events and hands them to SdlInput.
  void pump(SdlInput& sdl) {
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdl.handle(e);
  }
  int index = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPad, ButtonsAndTheLeftStickActAsPadKeys) {
  if (!SDL_IsGameController(index)) GTEST_SKIP() << "SDL gives virtual pads no controller mapping here";
  Input in;
  SdlInput sdl(in);
  sdl.openControllers();
  pump(sdl);

  in.beginFrame();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  pump(sdl);
  EXPECT_TRUE(in.pressed("Pad A"));

  in.beginFrame();
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -5000);  // inside the dead zone
  pump(sdl);
  EXPECT_FALSE(in.held("Pad Left"));
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  pump(sdl);
  EXPECT_TRUE(in.pressed("Pad Left"));

  // The d-pad and the stick both hold "Pad Left": it goes up only when both let go.
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  pump(sdl);
  in.beginFrame();
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  pump(sdl);
  EXPECT_TRUE(in.held("Pad Left"));
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
  pump(sdl);
  EXPECT_TRUE(in.released("Pad Left"));

  // Unplugging lets go of what the pad held.
  in.beginFrame();
  SDL_JoystickClose(joystick);
  joystick = nullptr;
  SDL_JoystickDetachVirtual(index);
  index = -1;
  pump(sdl);
  EXPECT_TRUE(in.released("Pad A"));
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// The program keeps its input state beside the window, and the window (with its SdlInput) goes
// last: closing a pad that still holds a button must not touch the state that is already gone.
TEST_F(VirtualPad, ClosingWithAButtonHeldOutlivesTheInputState) {
  if (!SDL_IsGameController(index)) GTEST_SKIP() << "SDL gives virtual pads no controller mapping here";
  auto in = std::make_unique<Input>();
  auto sdl = std::make_unique<SdlInput>(*in);
  sdl->openControllers();
  pump(*sdl);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
  pump(*sdl);
  ASSERT_TRUE(in->held("Pad Right"));
  in.reset();
  sdl.reset();  // the sanitizer build reports any write into the freed state
}

TEST(KeyNames, SdlNamesAndPadButtonsInAnyCase) {
  for (const char* name : {"Left", "left ctrl", "Space", "R", "Return", "Escape", "F11", "Pad A", "pad start",
                           "Pad Left Trigger", "Pad Right Shoulder"})
    EXPECT_TRUE(isKnownKeyName(name)) << name;
  for (const char* name : {"", "Jump", "Lefty", "Pad Z", "Pointer"}) EXPECT_FALSE(isKnownKeyName(name)) << name;
}

}  // namespace
}  // namespace host

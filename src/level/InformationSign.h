#pragma once
// A tutorial sign. When the player comes near, its picture fades in and its hint shows, in the
// variant of the controls the player is using (touch buttons, keyboard or gamepad), drawn for the
// lesson the sign teaches (`hint`); the touch button the sign introduces (hidden until then)
// appears; an assist pick-up may be kept available beside it, replaced every `spawnDelay` seconds
// once taken. When the player walks off the hint goes.
#include <string>

#include "host/components/Audio.h"
#include "host/components/Rendering.h"
#include "host/core/Component.h"
#include "host/core/Coroutine.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"
#include "level/ControlScheme.h"

class ItemType;

namespace level {

// The lesson a tutorial sign teaches, which picks its hint pictures. Maps name it ("hint": "dash").
enum class HintTopic {
  Jump, Run, AirJump, Drop, WallJump, Dash, Dart, PowerDart, Sword,  // controls
  Magnet, SpeedBoots, GodStar, Key, Teleport,                        // pick-ups and devices
};
inline constexpr int kHintTopics = static_cast<int>(HintTopic::Teleport) + 1;

// The names maps use for the topics ("air_jump"), in order, for messages.
const std::string& knownHintTopics();
// The hint picture of a topic for one control scheme (pick-ups have one picture for all three).
const char* hintPicture(HintTopic topic, Controls controls);
// A topic is written by name (or by number); an unknown name is a warning naming the known ones
// and the sign keeps the jump hint.
bool readValue(const host::Json& j, HintTopic& v, host::FieldContext& ctx, std::string& why);

}  // namespace level

class InformationSign : public host::Component {
 public:
  enum class SetButton { None = 0, Jump = 1, Weapon = 2, Dash = 3 };
  enum class DetectZone { Circle = 0, Box = 1 };

  SetButton activeButton = SetButton::None;
  level::HintTopic hint = level::HintTopic::Jump;
  DetectZone detectZone = DetectZone::Circle;
  float radius = 1;      // units
  float detectHigh = 3;  // units; the box is 1 wide
  host::AudioClip sound;
  host::Ref<host::SpriteRenderer> spriteRenderer;
  host::Ref<host::GameObject> inforContainer;
  host::Ref<host::GameObject> mobileTut, windowsTut, gamepadTut;  // the hint for touch, keyboard, gamepad
  bool spawnItem = false;
  host::Ref<host::GameObject> item;  // an ItemType template
  float spawnDelay = 2;              // seconds
  host::Vec2 localOffset{0, 0.5f};
  host::Ref<ItemType> currentItemAvailable;
  bool isSpawning = false;
  bool isShown = false;
  bool playerNear = false;

  template <class V>
  void fields(V& v) {
    v("activeButton", activeButton, host::FieldRange{0, 3});
    v("hint", hint, host::FieldRange{0, level::kHintTopics - 1});
    v("detectZone", detectZone, host::FieldRange{0, 1});
    v("radius", radius, host::FieldRange{0.01, 100});
    v("detectHigh", detectHigh, host::FieldRange{0.01, 100});
    v("sound", sound);
    v("spriteRenderer", spriteRenderer);
    v("inforContainer", inforContainer);
    v("mobileTut", mobileTut);
    v("windowsTut", windowsTut);
    v("gamepadTut", gamepadTut);
    v("spawnItem", spawnItem);
    v("item", item);
    v("spawnDelay", spawnDelay, host::FieldRange{0.05, 3600});
    v("localOffset", localOffset);
  }

  void Start() override;
  void Update() override;
  // The hint variant shown now.
  level::Controls hintShown() const { return hintShown_; }

 private:
  host::Coroutine CheckCo();
  host::Coroutine SpawnCo();
  host::Coroutine FadeCo(float to);
  void Check();
  void Arrive();
  void Leave();
  void ShowButton(bool on);
  void ShowHint(level::Controls controls);
  void DrawTopic();

  host::Color colour_ = host::Color::white();
  host::CoroutineHandle fade_;
  level::Controls hintShown_ = level::Controls::Keyboard;
};

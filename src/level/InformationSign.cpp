#include "level/InformationSign.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <vector>

#include "flow/FlowAnalytics.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/analytics/Analytics.h"
#include "host/components/Physics2D.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "level/ItemType.h"
#include "player/ControllerInput.h"

using namespace host;

namespace {
constexpr float kFirstCheck = 1;      // seconds after start
constexpr float kSignCheckEvery = 0.1f;   // seconds
constexpr float kHintFadeSeconds = 0.2f;
constexpr float kBoxWidth = 1;        // units
const Vec2 kAssistPush{0, 5};         // the assist pick-up pops up and falls
constexpr const char* kJumpSignName = "JUMP_OTHER_SIDE";

void SetActive(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}

// Each topic's name and its pictures for touch, keyboard and gamepad (level::Controls order).
struct TopicPictures {
  const char* name;
  std::array<const char*, 3> pictures;
};
// The name must be a string literal, since adjacent literals are joined into the path: "run" gives
// "art/items/hint_run_touch.svg" and its two siblings.
#define RL_HINT(name)                                                             \
  {name,                                                                          \
   {"art/items/hint_" name "_touch.svg", "art/items/hint_" name "_keyboard.svg", \
    "art/items/hint_" name "_gamepad.svg"}}
// Item hints look the same for all controls, so one path fills the three slots.
#define RL_ITEM_HINT(name) \
  {name, {"art/items/hint_" name ".svg", "art/items/hint_" name ".svg", "art/items/hint_" name ".svg"}}
// The row order must match level::HintTopic, which is used as the index here and is cast back from
// it in readValue. The jump row is written out because its paths lack the topic name.
constexpr std::array<TopicPictures, level::kHintTopics> kTopics = {{
    {"jump", {"art/items/hint_touch.svg", "art/items/hint_keyboard.svg", "art/items/hint_gamepad.svg"}},
    RL_HINT("run"),
    RL_HINT("air_jump"),
    RL_HINT("drop"),
    RL_HINT("wall_jump"),
    RL_HINT("dash"),
    RL_HINT("dart"),
    RL_HINT("power_dart"),
    RL_HINT("sword"),
    RL_ITEM_HINT("magnet"),
    RL_ITEM_HINT("speed_boots"),
    RL_ITEM_HINT("god_star"),
    RL_ITEM_HINT("key"),
    RL_ITEM_HINT("teleport"),
}};
#undef RL_HINT
#undef RL_ITEM_HINT

const TopicPictures& topicOf(level::HintTopic t) {
  const int i = static_cast<int>(t);
  // A topic out of range falls back to row 0, the jump.
  return kTopics[i >= 0 && i < level::kHintTopics ? i : 0];
}
}  // namespace

namespace level {

const std::string& knownHintTopics() {
  // Joined once, on first use, and then returned by reference.
  static const std::string names = [] {
    std::string s;
    for (const TopicPictures& t : kTopics) s += (s.empty() ? "" : ", ") + std::string(t.name);
    return s;
  }();
  return names;
}

const char* hintPicture(HintTopic topic, Controls controls) {
  const int c = static_cast<int>(controls);
  return topicOf(topic).pictures[c >= 0 && c < 3 ? c : static_cast<int>(Controls::Keyboard)];
}

bool readValue(const Json& j, HintTopic& v, FieldContext& ctx, std::string& why) {
  if (!j.is_string()) {
    long long n = 0;
    if (!fieldjson::integer(j, n)) {
      why = "expected a topic name (" + knownHintTopics() + ")";
      return false;
    }
    // Clamped before the cast so that a huge number cannot wrap into a valid topic. One step past
    // either end is kept, so it still counts as out of range: -50 becomes -1.
    v = static_cast<HintTopic>(std::clamp<long long>(n, -1, kHintTopics));  // the field's range clamps it
    return true;
  }
  const std::string& name = j.get_ref<const std::string&>();
  for (int i = 0; i < kHintTopics; ++i)
    if (name == kTopics[i].name) {
      v = static_cast<HintTopic>(i);
      return true;
    }
  // An unknown name is only a warning: the function still returns true, so the field counts as
  // read.
  ctx.warning("field 'hint': unknown topic '" + name + "' (known: " + knownHintTopics() + "); showing the jump hint");
  v = HintTopic::Jump;
  return true;
}

}  // namespace level

void InformationSign::Start() {
  DrawTopic();
  ShowHint(level::ControlsInUse());
  SetActive(inforContainer, false);
  ShowButton(false);
  if (SpriteRenderer* s = spriteRenderer.get()) {
    // The full colour must be saved before alpha is cleared, because Arrive fades back to
    // colour_.a.
    colour_ = s->color;
    s->color.a = 0;
  }
  startCoroutine(CheckCo());
}

void InformationSign::Update() {
  // The hint follows the controls while it is up (a player may switch from keys to a pad).
  const level::Controls now = level::ControlsInUse();
  if (playerNear && now != hintShown_) ShowHint(now);
}

Coroutine InformationSign::CheckCo() {
  co_await WaitForSeconds{kFirstCheck};
  while (true) {
    Check();
    co_await WaitForSeconds{kSignCheckEvery};
  }
}

void InformationSign::Check() {
  const GameManager* gm = GameManager::Instance.get();
  // Without a game manager the layer named "Player" is used instead.
  const uint32_t mask = gm ? gm->playerLayer.value : LayerMask::GetMask({"Player"});
  const Vec2 here = transform().position();
  const bool found = detectZone == DetectZone::Circle
                         ? Physics2D::OverlapCircle(here, radius, mask) != nullptr
                         : Physics2D::OverlapBox(here, {kBoxWidth, detectHigh}, 0, mask) != nullptr;
  // Compares with the previous check, so Arrive and Leave run once per crossing and not every 0.1
  // s. playerNear is updated last because both tests need the old value.
  if (found && !playerNear) Arrive();
  if (!found && playerNear) Leave();
  playerNear = found;
}

void InformationSign::Arrive() {
  SoundManager::PlaySfx(sound);
  // A fade still running is stopped, and the new one starts from whatever alpha it had reached.
  if (fade_) stopCoroutine(fade_);
  fade_ = startCoroutine(FadeCo(colour_.a));
  ShowHint(level::ControlsInUse());
  SetActive(inforContainer, true);
  if (!isShown && gameObject()->name() == kJumpSignName) {
    isShown = true;
    Log::info("jump_other_side");
    std::vector<AnalyticsParam> params = flow::StandardParams(GlobalValue::levelPlaying);
    params.erase(params.begin());  // "version", "region", "local_time" only
    Analytics::logEvent("jump_other_side", std::move(params));
  }
  // Leave does not undo this: a button hidden by Start stays on once the sign has been reached.
  ShowButton(true);
  if (spawnItem && !isSpawning && item) {
    // Not reset here, so repeated arrivals share a single endless SpawnCo.
    isSpawning = true;
    startCoroutine(SpawnCo());
  }
}

void InformationSign::Leave() {
  if (fade_) stopCoroutine(fade_);
  fade_ = startCoroutine(FadeCo(0));
  SetActive(inforContainer, false);
}

Coroutine InformationSign::FadeCo(float to) {
  SpriteRenderer* s = spriteRenderer.get();
  if (!s) co_return;
  const float from = s->color.a;
  for (float t = 0; t < kHintFadeSeconds;) {
    co_await NextFrame{};
    t += Time::deltaTime();
    // The renderer may be destroyed while the coroutine waits, which would leave `s` dangling, so
    // the reference is tested after each wait.
    if (!spriteRenderer) co_return;
    // Always takes the full 0.2 s, whatever the distance: from 0 to 1, alpha is 0.25 after 0.05 s.
    s->color = {colour_.r, colour_.g, colour_.b, from + (to - from) * std::min(t / kHintFadeSeconds, 1.0f)};
  }
  fade_ = {};
}

Coroutine InformationSign::SpawnCo() {
  while (true) {
    ItemType* current = currentItemAvailable.get();
    // At most one assist item is kept available: a new copy is made when the last is gone or
    // inactive. As this is tested once per spawnDelay, a replacement can take up to that long.
    if ((!current || !current->gameObject()->activeInHierarchy()) && item) {
      const Vec3 here = transform().position();
      GameObject* copy =
          Engine::instance().instantiate(*item, {here.x + localOffset.x, here.y + localOffset.y, here.z}, Quat{});
      currentItemAvailable = copy->getComponent<ItemType>();
      if (ItemType* pickUp = currentItemAvailable.get()) pickUp->Init(true, kAssistPush);
    }
    co_await WaitForSeconds{spawnDelay};
  }
}

void InformationSign::ShowButton(bool on) {
  ControllerInput* input = ControllerInput::Instance.get();
  if (!input) return;
  // Weapon covers two buttons, ranged and melee; None leaves the controls alone.
  switch (activeButton) {
    case SetButton::None: break;
    case SetButton::Jump: input->TurnJump(on); break;
    case SetButton::Weapon:
      input->TurnRange(on);
      input->TurnMelee(on);
      break;
    case SetButton::Dash: input->TurnDash(on); break;
  }
}

// The three hint pictures of the sign's lesson, set once: the prefab draws the jump.
void InformationSign::DrawTopic() {
  const std::pair<const Ref<GameObject>*, level::Controls> hints[] = {{&mobileTut, level::Controls::Touch},
                                                                      {&windowsTut, level::Controls::Keyboard},
                                                                      {&gamepadTut, level::Controls::Gamepad}};
  // Unset objects, or those without a sprite renderer on themselves, are passed over.
  for (const auto& [object, controls] : hints)
    if (GameObject* g = object->get())
      if (auto* picture = g->getComponent<SpriteRenderer>()) picture->setSprite(level::hintPicture(hint, controls));
}

void InformationSign::ShowHint(level::Controls controls) {
  // Remembered so that Update switches objects only when the controls differ from those shown.
  hintShown_ = controls;
  SetActive(mobileTut, controls == level::Controls::Touch);
  SetActive(windowsTut, controls == level::Controls::Keyboard);
  SetActive(gamepadTut, controls == level::Controls::Gamepad);
}

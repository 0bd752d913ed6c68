#include "level/InformationSign.h"

#include <algorithm>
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
constexpr float kCheckEvery = 0.1f;   // seconds
constexpr float kHintFadeSeconds = 0.2f;
constexpr float kBoxWidth = 1;        // units
const Vec2 kAssistPush{0, 5};         // the assist pick-up pops up and falls
constexpr const char* kJumpSignName = "JUMP_OTHER_SIDE";

void SetActive(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

void InformationSign::Start() {
  ShowHint(level::ControlsInUse());
  SetActive(inforContainer, false);
  ShowButton(false);
  if (SpriteRenderer* s = spriteRenderer.get()) {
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
    co_await WaitForSeconds{kCheckEvery};
  }
}

void InformationSign::Check() {
  const GameManager* gm = GameManager::Instance.get();
  const uint32_t mask = gm ? gm->playerLayer.value : LayerMask::GetMask({"Player"});
  const Vec2 here = transform().position();
  const bool found = detectZone == DetectZone::Circle
                         ? Physics2D::OverlapCircle(here, radius, mask) != nullptr
                         : Physics2D::OverlapBox(here, {kBoxWidth, detectHigh}, 0, mask) != nullptr;
  if (found && !playerNear) Arrive();
  if (!found && playerNear) Leave();
  playerNear = found;
}

void InformationSign::Arrive() {
  SoundManager::PlaySfx(sound);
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
  ShowButton(true);
  if (spawnItem && !isSpawning && item) {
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
    if (!spriteRenderer) co_return;
    s->color = {colour_.r, colour_.g, colour_.b, from + (to - from) * std::min(t / kHintFadeSeconds, 1.0f)};
  }
  fade_ = {};
}

Coroutine InformationSign::SpawnCo() {
  while (true) {
    ItemType* current = currentItemAvailable.get();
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

void InformationSign::ShowHint(level::Controls controls) {
  hintShown_ = controls;
  SetActive(mobileTut, controls == level::Controls::Touch);
  SetActive(windowsTut, controls == level::Controls::Keyboard);
  SetActive(gamepadTut, controls == level::Controls::Gamepad);
}

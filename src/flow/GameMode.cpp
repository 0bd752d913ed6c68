#include "flow/GameMode.h"

#include <cstdio>

#include "flow/GlobalValue.h"
#include "flow/SoundManager.h"
#include "host/components/Rendering.h"
#include "host/core/Engine.h"
#include "host/core/Time.h"
#include "host/device/Device.h"
#include "host/render/DrawList.h"

void GameMode::operations(host::OpTable<GameMode>& t) {
  t("OpenStoreLink", &GameMode::OpenStoreLink);
  t("OpenFacebook", &GameMode::OpenFacebook);
  t("OpenOtherStore", &GameMode::OpenOtherStore);
}

void GameMode::Awake() {
  // Survives scene loads: a copy from a later load of the same scene removes itself.
  if (Instance && Instance.get() != this) {
    host::Engine::instance().destroy(gameObject());
    return;
  }
  Instance = this;
  host::Engine::instance().dontDestroyOnLoad(gameObject());
  // Reserved once so the per-frame text rebuild never allocates.
  infoText_.reserve(64);
  resolutionText_.reserve(32);
}

void GameMode::Start() {
  if (Instance.get() != this) return;
  host::Time::setTargetFrameRate(setFPS);
  // The window belongs to the program's backend, which opens it at the size the player's screen
  // allows; the game has no way to resize it, so setScreenResolution / screenResolution are kept
  // for the level data only.
}

void GameMode::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void GameMode::Update() {
  if (Instance.get() != this || !showInfor) return;
  UpdateReadout(host::Time::unscaledDeltaTime());
  drawReadout();
}

void GameMode::UpdateReadout(float unscaledFrameTime) {
  deltaTime += (unscaledFrameTime - deltaTime) * 0.1f;
  char buffer[64];
  const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, fps);
  infoText_.assign(buffer);
  const host::ScreenSize screen = host::Device::instance().screenSize();
  std::snprintf(buffer, sizeof buffer, "%dx%d", screen.width, screen.height);
  resolutionText_.assign(buffer);
}

void GameMode::drawReadout() {
  host::RenderModule* render = host::RenderModule::current();
  if (!render) return;
  const host::ScreenSize screen = host::Device::instance().screenSize();
  host::TextDraw style;
  style.size = static_cast<float>(screen.height * 2 / 100);
  style.color = host::Color::white();
  style.align = host::HAlign::Left;
  style.valign = host::VAlign::Top;
  style.order = 1000;  // over every panel
  style.position = {0, 0};
  render->overlay().text(infoText_, style);
  style.position = {250, 0};
  render->overlay().text(resolutionText_, style);
}

void GameMode::OpenStoreLink() {
  // The reward is for rating the game: a link that did not open (none is set by default) earns nothing.
  if (!host::Device::instance().openUrl(androidLink)) return;
  if (!GlobalValue::isOpenRateButton()) {
    GlobalValue::SavedCoins(GlobalValue::SavedCoins() + rateRewarded);
    if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundPurchased);
    GlobalValue::isOpenRateButton(true);
  }
}

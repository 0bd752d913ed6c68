#include "ui/Register.h"

#include <limits>

#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/GameSettings.h"
#include "host/core/Time.h"
#include "host/core/Trace.h"
#include "host/data/SceneManager.h"
#include "host/ui/UiModule.h"
#include "host/core/TypeInfo.h"
#include "ui/BlackScreenUI.h"
#include "ui/BtnDartUI.h"
#include "ui/BtnPressFX.h"
#include "ui/BtnShowDartHitFX.h"
#include "ui/CooldownBtn.h"
#include "ui/DartButtonManager.h"
#include "ui/FloatingText.h"
#include "ui/GodActiveUI.h"
#include "ui/HealthBar.h"
#include "ui/KeyUI.h"
#include "ui/FlashScene.h"
#include "ui/MainMenuHelper.h"
#include "ui/MainMenuHomeScene.h"
#include "ui/MainMenu_Level.h"
#include "ui/MainMenu_World.h"
#include "ui/Menu_Options.h"
#include "ui/MapControllerUI.h"
#include "ui/OpenScene.h"
#include "ui/MenuManager.h"
#include "ui/Menu_AskSaveMe.h"
#include "ui/Menu_GUI.h"
#include "ui/Menu_Gamefinish.h"
#include "ui/Menu_Gameover.h"
#include "ui/Menu_StartScreen.h"
#include "ui/StoreNotice.h"
#include "ui/shop/MainMenuShopItems.h"
#include "ui/shop/MainMenu_ChracterChoose.h"
#include "ui/shop/NotEnoughCoins.h"
#include "ui/shop/ShopItemUI.h"
#include "ui/shop/UpgradeItemUI.h"
#include "flow/CharacterHolder.h"
#include "host/prefs/PrefStore.h"

void registerGameUiComponents() {
  host::registerComponent<MenuManager>();
  host::registerComponent<Menu_StartScreen>();
  host::registerComponent<Menu_GUI>();
  host::registerComponent<Menu_AskSaveMe>();
  host::registerComponent<Menu_Gameover>();
  host::registerComponent<Menu_Gamefinish>();
  host::registerComponent<BlackScreenUI>();
  host::registerComponent<CooldownBtn>();
  host::registerComponent<HealthBar>();
  host::registerComponent<KeyUI>();
  host::registerComponent<GodActiveUI>();
  host::registerComponent<BtnDartUI>();
  host::registerComponent<BtnPressFX>();
  host::registerComponent<FloatingText>();
  host::registerComponent<FloatingTextManager>();
  host::registerComponent<DartButtonManager>();
  host::registerComponent<DartButtonUI>();
  host::registerComponent<DartChooseUiFx>();
  host::registerComponent<BtnShowDartHitFX>();
  host::registerComponent<MainMenu_Level>();
  host::registerComponent<FlashScene>();
  host::registerComponent<MainMenuHomeScene>();
  host::registerComponent<MainMenu_World>();
  host::registerComponent<MapControllerUI>();
  host::registerComponent<OpenScene>();
  host::registerComponent<MainMenuHelper>();
  host::registerComponent<Menu_Options>();
  host::registerComponent<StoreNotice>();
  host::registerComponent<NotEnoughCoins>();
  host::registerComponent<MainMenuShopItems>();
  host::registerComponent<ShopItemUI>();
  host::registerComponent<UpgradeItemUI>();
  host::registerComponent<MainMenu_ChracterChoose>();
  host::registerComponent<MainMenuUpdateCoins>();
}

void registerGameUiTraceColumns() {
  host::Trace::addTextColumn("panel", []() -> std::string_view {
    return MenuManager::Instance ? MenuManager::PanelName(MenuManager::Instance->openPanel()) : std::string_view{};
  });
  // Saved progress can be read in any scene; the score belongs to a level being played.
  host::Trace::addColumn("lives", [] { return static_cast<double>(GlobalValue::SaveLives()); });
  host::Trace::addColumn("coins", [] { return static_cast<double>(GlobalValue::SavedCoins()); });
  host::Trace::addColumn("score", [] {
    return GameManager::Instance ? static_cast<double>(GameManager::Instance->Point)
                                 : std::numeric_limits<double>::quiet_NaN();
  });
  host::Trace::addTextColumn("scene", [] { return std::string_view(host::SceneManager::activeSceneName()); });
  // The main menu's screen in front, or Options opened from the pause panel.
  host::Trace::addTextColumn("menu", []() -> std::string_view {
    if (MainMenuHomeScene::Instance) return MainMenuHomeScene::Instance->openScreen();
    if (Menu_Options::Instance && Menu_Options::Instance->isActiveAndEnabled()) return "Options";
    return {};
  });
  host::Trace::addColumn("pagerPos", [] {
    MapControllerUI* pager = MapControllerUI::Instance.get();
    return pager && pager->isActiveAndEnabled() ? static_cast<double>(pager->currentPos)
                                                : std::numeric_limits<double>::quiet_NaN();
  });
  host::Trace::addTextColumn("focus", []() -> std::string_view {
    host::UiModule* ui = host::UiModule::current();
    host::GameObject* focused = ui ? ui->focused() : nullptr;
    return focused ? std::string_view(focused->name()) : std::string_view{};
  });
  // The picked character's number, and the identity of the character template the level spawned
  // (0: the level kept its own player).
  host::Trace::addColumn("character", [] {
    return static_cast<double>(host::Prefs::store().getInt(GlobalValue::ChoosenCharacterID, 1));
  });
  host::Trace::addColumn("playerCharacter", [] {
    return GameManager::Instance ? static_cast<double>(GameManager::Instance->playerCharacter)
                                 : std::numeric_limits<double>::quiet_NaN();
  });
  host::Trace::addColumn("gameSpeed", [] { return static_cast<double>(host::Time::gameSpeed()); });
  host::Trace::addColumn("assist", [] { return static_cast<double>(GameSettings::AssistMask()); });
}

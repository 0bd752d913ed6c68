#include "ui/StoreNotice.h"

#include "host/core/Engine.h"
#include "host/core/Time.h"
#include "host/prefs/PrefStore.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiImage.h"
#include "host/ui/UiText.h"

namespace {

// Above the level's own panels and the menus (their canvases use small orders).
constexpr int kCanvasOrder = 1000;
// Banner size and place, canvas units (1280x720 reference): centred, a little below the top edge.
constexpr float kBannerWidth = 1180;
constexpr float kBannerHeight = 150;
constexpr float kTopMargin = 20;
constexpr float kPadding = 24;
constexpr float kFontSize = 24;
constexpr host::Color kBannerColour{0.12f, 0.08f, 0.08f, 0.9f};
constexpr host::Color kTextColour{1.0f, 0.93f, 0.82f, 1.0f};
// The line about unsaved changes: small, at the bottom edge, out of the way of the controls.
constexpr float kLineWidth = 560;
constexpr float kLineHeight = 34;
constexpr float kLineFontSize = 18;
constexpr host::Color kLineColour{0.12f, 0.08f, 0.08f, 0.75f};

}  // namespace

std::string StoreNotice::Message(const std::string& keptAs) {
  return "Your saved progress could not be read, so the game made a fresh start.\n"
         "The old progress file was kept as:\n" +
         keptAs;
}

void StoreNotice::Start() {
  host::PrefStore& store = host::Prefs::store();
  if (!store.keepsChanges()) buildNotSaved();
  if (!store.takeDamagedNotice()) return;
  build(Message(store.damagedFileMovedTo().string()));
}

void StoreNotice::buildNotSaved() {
  notSavedBuilt_ = true;
  host::Engine& engine = host::Engine::instance();
  host::GameObject* line = engine.createObject("Not Saved Notice", gameObject());
  line->addComponent<host::Canvas>()->sortingOrder = kCanvasOrder;
  auto* group = line->addComponent<host::CanvasGroup>();
  group->interactable = false;
  group->blocksRaycasts = false;

  host::GameObject* panel = engine.createObject("Panel", line);
  auto* panelRect = panel->addComponent<host::RectTransform>();
  panelRect->anchorMin = panelRect->anchorMax = {0.5f, 0.0f};
  panelRect->pivot = {0.5f, 0.0f};
  panelRect->anchoredPosition = {0, 6};
  panelRect->sizeDelta = {kLineWidth, kLineHeight};
  auto* background = panel->addComponent<host::UiImage>();
  background->color = kLineColour;
  background->raycastTarget = false;

  host::GameObject* label = engine.createObject("Text", panel);
  auto* labelRect = label->addComponent<host::RectTransform>();
  labelRect->anchorMin = {0, 0};
  labelRect->anchorMax = {1, 1};
  auto* text = label->addComponent<host::UiText>();
  text->text = kNotSavedMessage;
  text->fontSize = kLineFontSize;
  text->color = kTextColour;
  text->alignment = host::UiText::Alignment::MiddleCenter;
  notSaved_ = line;
  notSavedText_ = text;
}

void StoreNotice::build(const std::string& message) {
  host::Engine& engine = host::Engine::instance();
  host::GameObject* banner = engine.createObject("Store Notice", gameObject());
  banner->addComponent<host::Canvas>()->sortingOrder = kCanvasOrder;
  auto* group = banner->addComponent<host::CanvasGroup>();
  group->interactable = false;
  group->blocksRaycasts = false;

  host::GameObject* panel = engine.createObject("Panel", banner);
  auto* panelRect = panel->addComponent<host::RectTransform>();
  panelRect->anchorMin = panelRect->anchorMax = {0.5f, 1.0f};
  panelRect->pivot = {0.5f, 1.0f};
  panelRect->anchoredPosition = {0, -kTopMargin};
  panelRect->sizeDelta = {kBannerWidth, kBannerHeight};
  auto* background = panel->addComponent<host::UiImage>();
  background->color = kBannerColour;
  background->raycastTarget = false;

  host::GameObject* label = engine.createObject("Text", panel);
  auto* labelRect = label->addComponent<host::RectTransform>();
  labelRect->anchorMin = {0, 0};
  labelRect->anchorMax = {1, 1};
  labelRect->sizeDelta = {-2 * kPadding, -kPadding};
  auto* text = label->addComponent<host::UiText>();
  text->text = message;
  text->fontSize = kFontSize;
  text->color = kTextColour;
  text->alignment = host::UiText::Alignment::MiddleCenter;

  banner_ = banner;
  group_ = group;
  text_ = text;
  shownFor_ = 0;
  fading_ = false;
}

void StoreNotice::Update() {
  // A write that fails mid-run (the disk filled up) shows the line from then on.
  if (!notSavedBuilt_ && !host::Prefs::store().keepsChanges()) buildNotSaved();
  host::GameObject* banner = banner_.get();
  if (!banner || !banner->activeSelf()) return;
  shownFor_ += host::Time::unscaledDeltaTime();
  if (!fading_ && shownFor_ >= showSeconds) {
    fading_ = true;
    if (host::CanvasGroup* group = group_.get()) group->fade(0, fadeSeconds, true);
  }
  if (shownFor_ >= showSeconds + fadeSeconds) banner->setActive(false);
}

bool StoreNotice::showingNotSaved() const {
  const host::GameObject* line = notSaved_.get();
  return line && line->activeInHierarchy();
}

bool StoreNotice::showing() const {
  const host::GameObject* banner = banner_.get();
  return banner && banner->activeInHierarchy();
}

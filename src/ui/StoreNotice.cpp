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

namespace {

// Where a notice's panel sits on the canvas and how it looks.
struct PanelLook {
  host::Vec2 anchor;    // of the panel and its pivot: (0.5, 1) the top edge, (0.5, 0) the bottom one
  host::Vec2 position;  // from the anchor
  host::Vec2 size;
  host::Color colour;
  float fontSize;
  float padding;
};

struct Panel {
  host::GameObject* root;
  host::CanvasGroup* group;
  host::UiText* text;
};

// A canvas over every other part of the interface with one panel of text on it, letting every
// touch through to the buttons under it.
Panel buildPanel(host::GameObject* parent, const char* name, const PanelLook& look, const std::string& message) {
  host::Engine& engine = host::Engine::instance();
  host::GameObject* root = engine.createObject(name, parent);
  root->addComponent<host::Canvas>()->sortingOrder = kCanvasOrder;
  auto* group = root->addComponent<host::CanvasGroup>();
  group->interactable = false;
  group->blocksRaycasts = false;

  host::GameObject* panel = engine.createObject("Panel", root);
  auto* panelRect = panel->addComponent<host::RectTransform>();
  panelRect->anchorMin = panelRect->anchorMax = look.anchor;
  panelRect->pivot = look.anchor;
  panelRect->anchoredPosition = look.position;
  panelRect->sizeDelta = look.size;
  auto* background = panel->addComponent<host::UiImage>();
  background->color = look.colour;
  background->raycastTarget = false;

  host::GameObject* label = engine.createObject("Text", panel);
  auto* labelRect = label->addComponent<host::RectTransform>();
  labelRect->anchorMin = {0, 0};
  labelRect->anchorMax = {1, 1};
  labelRect->sizeDelta = {-2 * look.padding, -look.padding};
  auto* text = label->addComponent<host::UiText>();
  text->text = message;
  text->fontSize = look.fontSize;
  text->color = kTextColour;
  text->alignment = host::UiText::Alignment::MiddleCenter;
  return {root, group, text};
}

}  // namespace

void StoreNotice::buildNotSaved() {
  notSavedBuilt_ = true;
  const Panel line = buildPanel(gameObject(), "Not Saved Notice",
                                {{0.5f, 0.0f}, {0, 6}, {kLineWidth, kLineHeight}, kLineColour, kLineFontSize, 0},
                                kNotSavedMessage);
  notSaved_ = line.root;
  notSavedText_ = line.text;
}

void StoreNotice::build(const std::string& message) {
  const Panel banner = buildPanel(gameObject(), "Store Notice",
                                  {{0.5f, 1.0f}, {0, -kTopMargin}, {kBannerWidth, kBannerHeight}, kBannerColour, kFontSize,
                                   kPadding},
                                  message);
  banner_ = banner.root;
  group_ = banner.group;
  text_ = banner.text;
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
  // activeInHierarchy also gives false when a parent object is switched off, while Update checks
  // the banner's own switch.
  return banner && banner->activeInHierarchy();
}

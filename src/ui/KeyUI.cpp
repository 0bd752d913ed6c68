/*
 * Mirrors the key state in an animator and an icon's alpha: enabling reads the current state from
 * the game manager, while Get and Used apply later changes.
 */
#include "ui/KeyUI.h"

#include "flow/GameManager.h"

namespace {
constexpr float kNoKeyAlpha = 0.25f;
}

void KeyUI::operations(host::OpTable<KeyUI>& t) {
  t("Get", &KeyUI::Get);
  t("Used", &KeyUI::Used);
}

void KeyUI::Awake() { Instance = this; }

void KeyUI::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void KeyUI::OnEnable() {
  if (!GameManager::Instance) return;
  const bool held = GameManager::Instance->isHasKey();
  if (anim) anim->setBool("got", held);
  light(held);
}

void KeyUI::Get() {
  if (anim) anim->setBool("get", true);
  light(true);
}

void KeyUI::Used() {
  if (anim) {
    anim->setTrigger("use");
    // Both bools are cleared, since the key may have been shown through either: "get" by Get,
    // "got" by OnEnable.
    anim->setBool("get", false);
    anim->setBool("got", false);
  }
  light(false);
}

void KeyUI::light(bool held) {
  if (icon) icon->color.a = held ? 1 : kNoKeyAlpha;
}

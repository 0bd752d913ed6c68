/*
 * Keeps a single holder across scene loads and resolves the saved character number to a template.
 * Saved numbers depend on the order of Characters, so reordering that list changes which character
 * an existing save selects.
 */
#include "flow/CharacterHolder.h"

#include "flow/GlobalValue.h"
#include "host/core/Engine.h"
#include "host/prefs/PrefStore.h"

void CharacterHolder::Awake() {
  if (Instance && Instance.get() != this) {
    // The holder from the first load lives on; this copy comes from loading its scene again.
    host::Engine::instance().destroy(gameObject());
    return;
  }
  Instance = this;
  host::Engine::instance().dontDestroyOnLoad(gameObject());
  GetPickedCharacter();
}

void CharacterHolder::OnDestroy() {
  // A duplicate removed by Awake never became Instance, so its destruction leaves the surviving
  // holder registered.
  if (Instance.get() == this) Instance.reset();
}

int CharacterHolder::CharacterIdentity(const host::GameObject* characterTemplate) const {
  if (!characterTemplate) return 0;
  for (size_t i = 0; i < Characters.size(); ++i)
    if (Characters[i].get() == characterTemplate) return static_cast<int>(i) + 1;
  return 0;
}

void CharacterHolder::GetPickedCharacter() {
  // Cleared first, so a saved number that matches no template leaves no character picked.
  CharacterPicked.reset();
  const int wanted = host::Prefs::store().getInt(GlobalValue::ChoosenCharacterInstanceID, 0);
  if (wanted == 0) return;
  for (const auto& character : Characters) {
    if (character && CharacterIdentity(character.get()) == wanted) {
      CharacterPicked = character;
      return;
    }
  }
}

#pragma once
// Remembers which playable character was picked and hands its template to the level. One holder
// lives for the whole run: a later copy (from loading the main menu again) removes itself.
#include <vector>

#include "host/core/Component.h"
#include "host/core/GameObject.h"

class CharacterHolder : public host::Component {
 public:
  static inline host::Ref<CharacterHolder> Instance;

  host::Ref<host::GameObject> CharacterPicked;
  std::vector<host::Ref<host::GameObject>> Characters;

  template <class V>
  void fields(V& v) {
    v("CharacterPicked", CharacterPicked);
    v("Characters", Characters);
  }

  void Awake() override;
  void OnDestroy() override;

  // Re-reads the picked character from "ChoosenCharacterInstanceID": the template in Characters
  // whose identity (CharacterIdentity) equals it, or none.
  void GetPickedCharacter();
  // The stable identity of a character template, stored by the character panel. Instance ids
  // change between runs, so the identity is the index of the template in Characters plus 1 (0
  // means none).
  int CharacterIdentity(const host::GameObject* characterTemplate) const;
};

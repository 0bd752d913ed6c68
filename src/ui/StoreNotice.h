#pragma once
// Tells the player, once, that the saved progress could not be read: the store found its file
// damaged, kept it aside and started afresh. A banner across the top of the screen, over every
// other part of the interface, for a few seconds of real time (a paused game does not hold it),
// then it fades out. It lets every touch through to the buttons under it.
//
// While changes to the progress are not being kept (read-only media, a full disk, a data folder
// that could not be locked), a small line stays at the bottom of the screen saying so, in every
// scene that carries the notice; it appears the moment a write first fails.
//
// Any scene that starts the game may carry one (the level scene does); only
// the first one to start shows the notice, because the store gives it out once per run.
#include <string>

#include "host/core/Component.h"
#include "host/core/GameObject.h"

namespace host {
class CanvasGroup;
class UiText;
}  // namespace host

class StoreNotice : public host::Component {
 public:
  float showSeconds = 8;  // real seconds at full strength
  float fadeSeconds = 1;  // then fades out over this long

  template <class V>
  void fields(V& v) {
    v("showSeconds", showSeconds, host::FieldRange{0, 3600});
    v("fadeSeconds", fadeSeconds, host::FieldRange{0, 3600});
  }

  void Start() override;
  void Update() override;

  // What the banner says for a file kept at `keptAs`.
  static std::string Message(const std::string& keptAs);
  static constexpr const char* kNotSavedMessage = "Changes to your progress are not being saved";
  // Whether the banner is up now (including its fade).
  bool showing() const;
  // Whether the line about unsaved changes is up.
  bool showingNotSaved() const;
  const host::UiText* notSavedText() const { return notSavedText_.get(); }
  const host::UiText* text() const { return text_.get(); }

 private:
  void build(const std::string& message);
  void buildNotSaved();

  host::Ref<host::GameObject> banner_;
  host::Ref<host::CanvasGroup> group_;
  host::Ref<host::UiText> text_;
  host::Ref<host::GameObject> notSaved_;
  host::Ref<host::UiText> notSavedText_;
  bool notSavedBuilt_ = false;
  float shownFor_ = 0;
  bool fading_ = false;
};

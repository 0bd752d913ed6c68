#pragma once
// Short texts that float over a world point (points won, "Need a key"): FloatingTextManager takes
// a text object from the spawn pool and places it; each FloatingText follows its world point as
// the camera moves, rises a little and fades, then switches itself off for the pool.
#include <string>
#include <string_view>

#include "common/ILevelMenus.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"
#include "host/ui/UiText.h"

// What a caller wants shown.
struct FloatingTextParameter {
  std::string message = "MESSAGE";
  host::Vec2 localTextOffset{0, 1};  // world units above the owner
  host::Color textColor{1, 0.92f, 0.016f, 1};  // yellow

  template <class V>
  void fields(V& v) {
    v("message", message);
    v("localTextOffset", localTextOffset);
    v("textColor", textColor);
  }
};

class FloatingText : public host::Component, public IFloatingText {
 public:
  host::Ref<host::UiText> floatingText;
  host::Vec2 currentPos;     // the world point followed
  float lifeTime = 1.2f;     // s until it switches off
  float riseSpeed = 0.8f;    // world units per second

  template <class V>
  void fields(V& v) {
    v("floatingText", floatingText);
    v("lifeTime", lifeTime, host::FieldRange{0.05, 60});
    v("riseSpeed", riseSpeed, host::FieldRange{-1000, 1000});
  }

  void OnEnable() override;
  void Update() override;

  void SetText(std::string_view text, host::Color color);
  void SetText(std::string_view text, host::Color color, host::Vec2 worldPos) override;

 private:
  void follow();
  float age_ = 0;
  float alpha_ = 1;
};

class FloatingTextManager : public host::Component, public IFloatingTexts {
 public:
  static inline host::Ref<FloatingTextManager> Instance;

  host::Ref<host::GameObject> FloatingText;  // the text template

  template <class V>
  void fields(V& v) {
    v("FloatingText", FloatingText);
  }

  void Awake() override;
  void OnDestroy() override;

  void ShowText(const FloatingTextParameter& para, host::Vec2 ownerPosition);
  // ShowText with the default look.
  void ShowMessage(std::string_view message, host::Vec2 at) override;
};

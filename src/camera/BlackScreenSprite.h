#pragma once
// A black full-screen cover over the level (under the interface) that fades in and out; the world
// map uses it between its views. One per scene: BlackScreenSprite::instance.
#include "host/core/Component.h"
#include "host/core/Math.h"

class BlackScreenSprite : public host::Component {
 public:
  static inline host::Ref<BlackScreenSprite> instance;
  host::Color oriColor = host::Color::black();  // the cover's colour when shown

  template <class V>
  void fields(V& v) {
    v("oriColor", oriColor);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Fades from transparent black (or `_color` made transparent) to oriColor, fully opaque, over
  // `timer` seconds; Hide fades to oriColor fully transparent. A timer of 0 or less is instant.
  void Show(float timer);
  void Show(float timer, host::Color _color);
  void Hide(float timer);
  host::Color current() const { return now_; }

 private:
  void fadeTo(host::Color from, host::Color to, float timer);
  void apply();
  host::Color now_ = host::Color::clear();
  host::Color from_, to_;
  float timer_ = 0, elapsed_ = 0;
  bool fading_ = false;
};

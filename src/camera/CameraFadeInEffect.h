#pragma once
// A full-screen colour that fades out when a scene starts: from `color` to fully transparent over
// `time` seconds, drawn over everything (the interface too); then its object is removed. A fade
// whose time is 0 (or less) ends at once; a new fade replaces the one running.
#include <string>

#include "host/core/Fields.h"
#include "host/core/Component.h"
#include "host/core/Math.h"

class CameraFadeInEffect : public host::Component {
 public:
  std::string whiteTexture;  // the picture drawn in the colour; the renderer fills with it plainly
  host::Color color = host::Color::black();
  float time = 1;  // s
  float currentTime = 0;
  host::Color colorLerp;

  template <class V>
  void fields(V& v) {
    v("whiteTexture", whiteTexture);
    v("color", color);
    v("time", time, host::FieldRange{0, 3600});
  }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void finish();
  static inline host::Ref<CameraFadeInEffect> running_;
};

#pragma once
// Screen effects asked for by gameplay. The earthquake shake attaches one shake to the main
// camera per call; shakes run side by side, each to its own end, and the renderer's shake
// distortion shows their sum.
#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Time.h"


struct CameraPlay {
  static void EarthQuakeShake(float duration, float Speed, float Size);
  static void EarthQuakeShake(float duration, float Speed) { EarthQuakeShake(duration, Speed, 2); }
  static void EarthQuakeShake(float duration) { EarthQuakeShake(duration, 15, 2); }
  static void EarthQuakeShake() { EarthQuakeShake(1, 15, 2); }
  // The renderer's shakes are rebuilt from the running shake components once per frame.
  static void pushShakes();
  // A world position's place on the main camera's screen: x / width and y / height, 0 to 1
  // across the screen (y from the bottom). 0.5 without a camera.
  static float PosScreenX(host::Vec3 position);
  static float PosScreenY(host::Vec3 position);
};

// One running shake, on the main camera's object; removes itself when its time is up. Its strength
// falls off over the last quarter of its time, so a shake ends without a jolt.
class CameraPlay_Shake : public host::Component {
 public:
  float Speed = 15;
  float Size = 1;
  float Duration = 1;
  float Timer = 0;  // fraction of Duration elapsed
  float TimeX = 1;  // running time of the distortion, wrapped after 100
  float Value = 0;
  template <class V>
  void fields(V& v) {
    v("Speed", Speed, host::FieldRange{0, 1000});
    v("Size", Size, host::FieldRange{0, 100});
    v("Duration", Duration, host::FieldRange{0, 3600});
  }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  // The size the distortion gets now: Size, falling to 0 over the last quarter of the time.
  float strength() const;
};

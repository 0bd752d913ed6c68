#include "camera/Register.h"

#include <cmath>

#include "camera/BlackScreenSprite.h"
#include "camera/CameraCompanions.h"
#include "camera/CameraFadeInEffect.h"
#include "camera/CameraFollow.h"
#include "camera/CameraLookPoint.h"
#include "camera/CameraPlay.h"
#include "camera/FollowPlayerOffset.h"
#include "camera/ZoomZone.h"
#include "host/components/Rendering.h"
#include "host/core/Trace.h"
#include "host/core/TypeInfo.h"

void registerCameraComponents() {
  CameraFollow::InstallDriver();
  host::registerComponent<CameraFollow>();
  host::registerComponent<CameraPlay_Shake>();
  host::registerComponent<FollowPlayerOffset>();
  host::registerComponent<ZoomZone>();
  host::registerComponent<CameraLookPoint>();
  host::registerComponent<CameraFadeInEffect>();
  host::registerComponent<BlackScreenSprite>();
  host::registerComponent<CameraController>();
  host::registerComponent<CameraAutoZoomInOutUI>();
  host::registerComponent<SetLayerFollowPlayer>();
}
void registerCameraTraceColumns() {
  using host::Trace;
  // The main camera's position and view size (orthographic half-height); empty without a camera.
  auto camera = [](auto read) -> Trace::Column {
    return [read]() -> double {
      const host::Camera* cam = host::Camera::main();
      return cam ? read(*cam) : std::nan("");
    };
  };
  Trace::addColumn("camX", camera([](const host::Camera& c) { return double(c.transform().position().x); }));
  Trace::addColumn("camY", camera([](const host::Camera& c) { return double(c.transform().position().y); }));
  Trace::addColumn("camSize", camera([](const host::Camera& c) { return double(c.orthographicSize); }));
}

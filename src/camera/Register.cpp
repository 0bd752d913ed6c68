#include "camera/Register.h"

#include "camera/CameraFollow.h"
#include "camera/CameraPlay.h"
#include "host/core/TypeInfo.h"

void registerCameraComponents() {
  host::registerComponent<CameraFollow>();
  host::registerComponent<CameraPlay_Shake>();
}
void registerCameraTraceColumns() {}

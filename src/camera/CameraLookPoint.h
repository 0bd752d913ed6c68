#pragma once
// A trigger zone that takes the level camera over once, for a scripted reveal (a boss arena):
// when the player first enters, it narrows the horizontal limits, freezes the player and hides the
// touch controls, pans the camera to `targetCameraLook` and back, walks the player to
// `movePlayerToPointPos`, switches the gate on, starts the new music, and gives everything back.
//
// A pan or walk rate of 0 or less is instant (it could never reach its end and would leave the
// player frozen for ever); a step whose marker is missing is skipped with one warning.
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/Coroutine.h"
#include "host/core/Math.h"

class Player;

class CameraLookPoint : public host::Component {
 public:
  bool setCameraLimitMin = true;
  bool setCameraLimitMax = true;
  bool movePlayerToPoint = true;
  bool activeGate = true;
  bool changeGameMusic = true;
  bool lookTarget = true;  // no effect
  host::AudioClip soundShowUp;
  float cameraMoveToSpeed = 1;    // fraction of the way per second
  float cameraMoveBackSpeed = 2;  // fraction of the way per second
  host::Ref<host::GameObject> targetCameraLook;
  host::Ref<host::GameObject> limitMinPos;
  host::Ref<host::GameObject> limitMaxPos;
  float movePlayerSpeed = 1.5f;  // fraction of the way per second
  host::Ref<host::GameObject> movePlayerToPointPos;
  float delayGate = 1;  // s
  host::Ref<host::GameObject> theGate;
  host::AudioClip newMusic;
  bool isWorked = false;
  host::Vec3 mainCameraStartPoint;

  template <class V>
  void fields(V& v) {
    v("setCameraLimitMin", setCameraLimitMin);
    v("setCameraLimitMax", setCameraLimitMax);
    v("movePlayerToPoint", movePlayerToPoint);
    v("activeGate", activeGate);
    v("changeGameMusic", changeGameMusic);
    v("lookTarget", lookTarget);
    v("soundShowUp", soundShowUp);
    v("cameraMoveToSpeed", cameraMoveToSpeed, host::FieldRange{0, 1000});
    v("cameraMoveBackSpeed", cameraMoveBackSpeed, host::FieldRange{0, 1000});
    v("targetCameraLook", targetCameraLook);
    v("limitMinPos", limitMinPos);
    v("limitMaxPos", limitMaxPos);
    v("movePlayerSpeed", movePlayerSpeed, host::FieldRange{0, 1000});
    v("movePlayerToPointPos", movePlayerToPointPos);
    v("delayGate", delayGate, host::FieldRange{0, 3600});
    v("theGate", theGate);
    v("newMusic", newMusic);
  }

  void OnTriggerEnter2D(host::Collider2D* other) override;

 private:
  host::Coroutine Sequence(host::Ref<Player> player);
  // The marker's object, or null after one warning naming the step skipped.
  host::GameObject* marker(const host::Ref<host::GameObject>& m, const char* field);
};

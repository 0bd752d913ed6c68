#pragma once
// Menu buttons whose action waits for a thrown-dart effect: a tap spawns the dart effect at the
// touched point; the button's action runs when the effect has hit and gone. While one effect
// runs, other dart-tap buttons do nothing.
#include <string>
#include <vector>

#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class DartButtonUI;

class DartButtonManager : public host::Component {
 public:
  static inline host::Ref<DartButtonManager> Instance;
  // The buttons waiting for the effect to end. Kept as checked handles and emptied when a scene
  // starts, so an action never reaches a button of a scene that is gone.
  static inline std::vector<host::Ref<DartButtonUI>> ActionButton;

  host::Ref<host::GameObject> dartUiFx;  // the effect template
  bool isWorking = false;

  template <class V>
  void fields(V& v) {
    v("dartUiFx", dartUiFx);
  }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Spawns the effect at the pointer; false while another one runs.
  bool SpawnDartFX();
  // The effect is over: runs every waiting action once.
  void CallButtonAction();
};

class DartButtonUI : public host::Component {
 public:
  host::Ref<host::GameObject> target;
  std::string message = "Message";  // the operation run on target
  bool setValue = false;            // its argument

  template <class V>
  void fields(V& v) {
    v("target", target);
    v("message", message);
    v("setValue", setValue);
  }

  void Start() override;
  void OnClick();
  void CallFunction();

  static void operations(host::OpTable<DartButtonUI>& t);
};

// The thrown-dart effect itself; its animation calls Hit() at the moment of impact.
class DartChooseUiFx : public host::Component {
 public:
  float callFunctionDelay = 0.15f;  // s from the hit to the action
  host::Ref<host::GameObject> hitFX;
  host::AudioClip startSound, hitSound;
  bool shakeCamera = true;  // kept for the level data

  template <class V>
  void fields(V& v) {
    v("callFunctionDelay", callFunctionDelay, host::FieldRange{0, 60});
    v("hitFX", hitFX);
    v("startSound", startSound);
    v("hitSound", hitSound);
    v("shakeCamera", shakeCamera);
  }

  void Start() override;
  void OnDisable() override;
  void Hit();

  static void operations(host::OpTable<DartChooseUiFx>& t);

 private:
  bool told_ = false;
};

#pragma once
// The input mapping of a level: the on-screen touch controls call these operations on press and
// release, and it passes them to the player while the level is being played. It keeps a held run
// direction applied every frame (so a hurt, a forced stand or a teleport that cleared the input
// does not stop a finger that is still down), shows the control layout the level map asks for
// (PLATFORM or RUNNER), lets tutorial signs show or hide single buttons, shows the power-dart
// stock, and reads the pause key and the restart shortcut (Left Ctrl + R). The keyboard and the
// gamepad drive the player directly (Player reads KeyBindings itself).
//
// One per level scene, reachable as ControllerInput::Instance. With no player in the scene every
// operation does nothing.
#include <array>

#include "common/IListener.h"
#include "common/IPlayer.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/input/Input.h"
#include "host/ui/UiText.h"
#include "player/KeyBindings.h"

class Player;

class ControllerInput : public host::Component, public IListener, public IMoveInput {
 public:
  static inline host::Ref<ControllerInput> Instance;

  host::Ref<host::GameObject> rangeAttack;  // the dart control
  host::Ref<host::GameObject> powerAttack;  // the power-dart control
  host::Ref<host::UiText> powerAmount;      // shows the power-dart stock
  host::Ref<host::GameObject> PLATFORM;     // the two layouts: exactly one is shown
  host::Ref<host::GameObject> RUNNER;
  host::Ref<host::GameObject> btnJump, btnMelee, btnRange, btnDash;  // shown or hidden by tutorials

  host::Ref<::Player> Player;  // found in the scene at start
  bool isMovingLeft = false;
  bool isMovingRight = false;

  template <class V>
  void fields(V& v) {
    v("rangeAttack", rangeAttack);
    v("powerAttack", powerAttack);
    v("powerAmount", powerAmount);
    v("PLATFORM", PLATFORM);
    v("RUNNER", RUNNER);
    v("btnJump", btnJump);
    v("btnMelee", btnMelee);
    v("btnRange", btnRange);
    v("btnDash", btnDash);
  }
  static void operations(host::OpTable<ControllerInput>& t);

  // ---- Operations of the touch controls (press / release pairs, see the prefab)
  void MoveLeft();
  void MoveRight();
  // Also called by the game manager, dialogs and bosses. Clears the held directions in every
  // state: a release that arrives while a continue is offered must still let go.
  void StopMove() override;
  void FallDown();
  void Jump();
  void JumpOff();
  void MeleeAttack();
  void RangeAttack(bool power);
  void NoHoldingNormalBullet();  // in every state
  void Dogge();                  // in every state; the player's own checks apply
  // Tutorial signs show or hide single buttons.
  void TurnJump(bool isOn);
  void TurnMelee(bool isOn);
  void TurnRange(bool isOn);
  void TurnDash(bool isOn);

  // The keys this level reads (shared with the dash and god buttons).
  KeyBindings& keys() { return keys_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool playing() const;
  ::Player* player();
  void showPowerAmount();

  KeyBindings keys_;
  host::KeyId leftCtrl_ = host::Input::kUnknownKey, leftShift_ = host::Input::kUnknownKey,
              r_ = host::Input::kUnknownKey;
  int shownPowerAmount_ = -1;
  std::array<char, 16> amountText_{};
};

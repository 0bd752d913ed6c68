#include "app/Program.h"
#include "host/components/Animation.h"
#include "host/components/Audio.h"
#include "host/components/LevelMap.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/TypeInfo.h"
#include "host/ui/UiComponents.h"
#include "camera/Register.h"
#include "enemies/Register.h"
#include "flow/Register.h"
#include "player/Register.h"

namespace app {

// Every component class data files may name is listed here, subsystem by subsystem.
void registerGameComponents() {
  using namespace host;
  registerComponent<BoxCollider2D>();
  registerComponent<CircleCollider2D>();
  registerComponent<PolygonCollider2D>();
  registerComponent<EdgeCollider2D>();
  registerComponent<Rigidbody2D>();
  registerComponent<SpringJoint2D>();
  registerComponent<SpriteRenderer>();
  registerComponent<LineRenderer>();
  registerComponent<TilemapRenderer>();
  registerComponent<ParticleSystem>();
  registerComponent<Camera>();
  registerComponent<AnimatorComponent>("Animator");
  registerComponent<AudioSource>();
  registerComponent<LevelMapSettings>();
  registerComponent<MapBlock>();
  registerUiComponents();
  registerFlowComponents();
  registerPlayerComponents();
  registerEnemiesComponents();
  registerCameraComponents();
}

void registerTraceColumns() {
  registerPlayerTraceColumns();  // x,y,vx,vy,grounded,facing
  registerFlowTraceColumns();    // state
}

}  // namespace app

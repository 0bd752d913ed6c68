/*
 * Makes the engine's built-in components known to the component registry through one
 * registerComponent call per class. It is a flat list with no branches or state of its own, so a
 * new built-in component needs its own line here.
 */
#include "host/components/EngineComponents.h"

#include "host/components/Animation.h"
#include "host/components/Audio.h"
#include "host/components/LevelMap.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/TypeInfo.h"

namespace host {

void registerEngineComponents() {
  registerComponent<BoxCollider2D>();
  registerComponent<CircleCollider2D>();
  registerComponent<PolygonCollider2D>();
  registerComponent<EdgeCollider2D>();
  registerComponent<Rigidbody2D>();
  registerComponent<SpringJoint2D>();
  registerComponent<SpriteRenderer>();
  registerComponent<LineRenderer>();
  registerComponent<TilemapRenderer>();
  registerComponent<ImageLayerRenderer>();
  registerComponent<ParticleSystem>();
  registerComponent<Camera>();
  // Registered under an explicit name, "Animator", which differs from the class name; the other
  // calls pass none.
  registerComponent<AnimatorComponent>("Animator");
  registerComponent<AudioSource>();
  registerComponent<LevelMapSettings>();
  registerComponent<MapBlock>();
}

}  // namespace host

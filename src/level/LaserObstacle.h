#pragma once
// A laser beam. `Normal`: a straight beam from `startPoint` to `endPoint` that stops at the first
// solid shape in its way. `Reflect`: a beam of `laserLength` that leaves `startPoint` along its up
// direction and bounces off `reflectLayer` surfaces, `numberReflect` segments at most. Every
// frame the beam is traced again; the player in it takes `damage` (its own blinking limits how
// often that tells). The beam passes through trigger zones.
//
// Map data: a `Normal` laser may be a polyline (its first point is the start, its last the end);
// a `Reflect` laser is a point whose rotation turns its first direction. Without markers the
// laser's own place is the start.
#include <vector>

#include "common/LayerMaskField.h"
#include "host/components/Audio.h"
#include "host/components/Physics2D.h"
#include "host/components/Rendering.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

class LaserObstacle : public host::Component {
 public:
  enum class Type { Normal = 0, Reflect = 1 };
  Type type = Type::Normal;
  float laserLength = 30;
  int numberReflect = 3;
  host::Ref<host::GameObject> laserContactFX;
  host::Ref<host::GameObject> startPoint, endPoint;
  LayerMaskField reflectLayer;
  int damage = 100;
  host::AudioClip soundKillPlayer;
  float lineWidth = 0.2f;
  int lineCorner = 90;  // kept for the level data; the game's lines are drawn without round corners
  host::Color lineMat = host::Color{1, 0.2f, 0.2f, 1};  // the beam's colour
  std::vector<host::Vec2> points;  // map data: a polyline, start to end (world units)

  template <class V>
  void fields(V& v) {
    v("laserType", type, host::FieldRange{0, 1});  // "type" names the component in data files
    v("laserLength", laserLength, host::FieldRange{0, 10000});
    v("numberReflect", numberReflect, host::FieldRange{0, 64});
    v("laserContactFX", laserContactFX);
    v("startPoint", startPoint);
    v("endPoint", endPoint);
    v("reflectLayer", reflectLayer);
    v("damage", damage);
    v("soundKillPlayer", soundKillPlayer);
    v("lineWidth", lineWidth, host::FieldRange{0, 100});
    v("lineCorner", lineCorner);
    v("lineMat", lineMat);
    v("points", points);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  // This frame's beam, point 0 at the start (world units).
  const std::vector<host::Vec3>& Beam() const { return beam_; }
  const std::vector<host::Ref<host::GameObject>>& ContactEffects() const { return effects_; }

 private:
  host::Vec2 Origin() const;
  host::Vec2 End() const;
  host::Vec2 FirstDirection() const;
  // The nearest solid (not trigger) hit along the ray, or none.
  static host::RaycastHit2D FirstSolid(host::Vec2 origin, host::Vec2 dir, float length, uint32_t mask);
  void Touch(const host::RaycastHit2D& hit);
  void PlaceEffect(size_t i, host::Vec2 at, bool on);
  void TraceNormal();
  void TraceReflect();

  host::Vec2 start_, end_;  // from the map's polyline when there are no markers
  bool hasPolyline_ = false;
  std::vector<host::Vec3> beam_;
  std::vector<host::Ref<host::GameObject>> effects_;
  host::Ref<host::LineRenderer> line_;
};

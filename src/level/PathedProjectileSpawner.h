#pragma once
// A turret: while the level plays it sends a copy of `Projectile` towards `Destination` every
// `fireRate` seconds, with a muzzle effect and a sound. Map data: a polyline from the turret,
// whose last point is the destination, stands in for the marker.
#include <vector>

#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class PathedProjectileSpawner : public host::Component {
 public:
  host::Ref<host::GameObject> Destination;
  host::Ref<host::GameObject> Projectile;  // a template carrying a PathedProjectile
  host::Ref<host::GameObject> SpawnEffect;
  host::AudioClip spawnSound;
  float spawnSoundVolume = 0.5f;
  float speed = 5;     // units/s
  float fireRate = 2;  // s between shots
  std::vector<host::Vec2> points;  // map data

  template <class V>
  void fields(V& v) {
    v("Destination", Destination);
    v("Projectile", Projectile);
    v("SpawnEffect", SpawnEffect);
    v("spawnSound", spawnSound);
    v("spawnSoundVolume", spawnSoundVolume, host::FieldRange{0, 1});
    v("speed", speed, host::FieldRange{0.01, 1000});
    v("fireRate", fireRate, host::FieldRange{0.05, 3600});
    v("points", points);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  host::Vec3 DestinationPoint() const;

 private:
  double lastShot_ = 0;
  host::Vec3 mapDestination_;
  bool hasMapDestination_ = false;
};

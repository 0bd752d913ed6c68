#pragma once
// A plain particle emitter: spawns particles at a rate and in bursts from a point, moves them with
// a speed, a direction cone and gravity, fades size and colour from start to end over each
// particle's life, and submits them as one particle batch. The pool is fixed at construction
// (maxParticles); when it is full new particles are skipped. Random numbers come from the emitter's
// own seeded generator, so a replay looks the same.
#include <cstdint>
#include <vector>

#include "host/core/Math.h"
#include "host/render/DrawList.h"

namespace host {

struct ParticleSettings {
  int maxParticles = 256;
  float ratePerSecond = 10;     // continuous emission while emitting
  float lifeMin = 1, lifeMax = 1;      // seconds
  float speedMin = 1, speedMax = 2;    // world units per second
  float direction = 90;         // degrees, 0 = right, 90 = up
  float spread = 30;            // full width of the direction cone, degrees
  float spawnRadius = 0;        // particles start inside this circle around the emitter
  Vec2 gravity{0, 0};           // world units per second squared
  float sizeStart = 0.2f, sizeEnd = 0.2f;          // world units
  Color colorStart = Color::white();
  Color colorEnd = {1, 1, 1, 0};
  float spinMin = 0, spinMax = 0;  // degrees per second
  bool worldSpace = true;       // false: particles move with the emitter
  PictureId picture = kNoPicture;  // none: solid squares
  int sortingLayer = 0;
  int order = 0;
};

class ParticleEmitter {
 public:
  explicit ParticleEmitter(const ParticleSettings& settings = {}, std::uint32_t seed = 1);

  void setPosition(Vec2 p);
  Vec2 position() const { return position_; }
  void setEmitting(bool on) { emitting_ = on; }
  bool emitting() const { return emitting_; }
  // Spawns `count` particles now (as many as the pool has room for).
  void burst(int count);
  // Ages, moves and removes particles, then emits this frame's share of the rate.
  void update(float dt);
  void submit(DrawList& list) const;
  void clear() { alive_ = 0; carry_ = 0; }

  int aliveCount() const { return static_cast<int>(alive_); }
  int capacity() const { return static_cast<int>(pool_.size()); }
  // Settings may be changed at any time except maxParticles, which the pool was sized with.
  ParticleSettings settings;

 private:
  struct Particle {
    Vec2 position;  // world, or relative to the emitter when not worldSpace
    Vec2 velocity;
    float age, life;
    float rotation, spin;
  };
  void spawn();
  float random01();
  float range(float a, float b) { return a + (b - a) * random01(); }

  std::vector<Particle> pool_;
  mutable std::vector<ParticleQuad> quads_;
  std::size_t alive_ = 0;
  float carry_ = 0;  // fractional particles owed by the rate
  Vec2 position_;
  bool emitting_ = true;
  std::uint32_t rng_;
};

}  // namespace host

/*
 * Simulates a fixed pool of short-lived particles and turns them into quads for a draw list. Live
 * particles fill the front of the pool, up to the alive count that spawning, ageing and drawing
 * share. Updating moves or retires old particles before emitting new ones; submitting only reads
 * them.
 */
#include "host/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace host {

// A zero seed becomes 1 because xorshift would stay at zero forever.
ParticleEmitter::ParticleEmitter(const ParticleSettings& s, std::uint32_t seed)
    : settings(s), rng_(seed ? seed : 1) {
  std::size_t n = static_cast<std::size_t>(std::clamp(s.maxParticles, 0, 100000));
  pool_.resize(n);
  quads_.reserve(n);
}

void ParticleEmitter::setPosition(Vec2 p) { position_ = p; }

float ParticleEmitter::random01() {
  // xorshift32: small, fast and the same on every machine.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeping the top 24 bits fits a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEmitter::spawn() {
  if (alive_ >= pool_.size()) return;
  const ParticleSettings& s = settings;
  Particle& p = pool_[alive_++];
  float angle = (s.direction + (random01() - 0.5f) * s.spread) * kDeg2Rad;
  float speed = range(s.speedMin, s.speedMax);
  Vec2 offset;
  if (s.spawnRadius > 0) {
    // The square root spreads points evenly over the disc; a plain random radius would crowd the
    // centre.
    float a = random01() * 2 * kPi, r = s.spawnRadius * std::sqrt(random01());
    offset = {std::cos(a) * r, std::sin(a) * r};
  }
  p.position = (s.worldSpace ? position_ : Vec2{}) + offset;
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  p.age = 0;
  // The minimum life keeps the age / life division in submit away from zero.
  p.life = std::max(0.001f, range(s.lifeMin, s.lifeMax));
  p.rotation = 0;
  p.spin = range(s.spinMin, s.spinMax);
}

void ParticleEmitter::burst(int count) {
  for (int i = 0; i < count && alive_ < pool_.size(); ++i) spawn();
}

void ParticleEmitter::update(float dt) {
  if (dt < 0) dt = 0;
  for (std::size_t i = 0; i < alive_;) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.life) {
      // The index stays put so the swapped-in particle is updated too.
      p = pool_[--alive_];  // order among particles does not matter: swap the last one in
      continue;
    }
    p.velocity += settings.gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    ++i;
  }
  if (emitting_ && settings.ratePerSecond > 0) {
    // Fractions carry over: 30 per second at 0.05 s adds 1.5, spawning one and keeping 0.5.
    carry_ += settings.ratePerSecond * dt;
    while (carry_ >= 1.0f) {
      carry_ -= 1.0f;
      spawn();
    }
    if (alive_ >= pool_.size()) carry_ = std::min(carry_, 1.0f);  // do not bank spawns while full
  }
}

void ParticleEmitter::submit(DrawList& list) const {
  if (alive_ == 0) return;
  const ParticleSettings& s = settings;
  Vec2 base = s.worldSpace ? Vec2{} : position_;
  quads_.clear();
  for (std::size_t i = 0; i < alive_; ++i) {
    const Particle& p = pool_[i];
    float t = p.age / p.life;
    quads_.push_back({base + p.position, s.sizeStart + (s.sizeEnd - s.sizeStart) * t, p.rotation,
                      Color::lerp(s.colorStart, s.colorEnd, t)});
  }
  list.particles(quads_, {s.picture, s.sortingLayer, s.order, Space::World});
}

}  // namespace host

/*
 * Steps particle emitters by hand and checks how many particles live, where they go and how they
 * look. Settings go in at construction; update then advances time, burst adds particles at once,
 * and submit hands the live ones to a DrawList as quads. No clock is involved, so each expected
 * value follows from the step size times the number of steps.
 */
#include <gtest/gtest.h>

#include "host/render/DrawList.h"
#include "host/render/ParticleEmitter.h"

namespace host {
namespace {

TEST(ParticleEmitter, EmitsAtItsRateAndBurstsWithinThePool) {
  ParticleSettings s;
  s.maxParticles = 20;
  s.ratePerSecond = 10;
  s.lifeMin = s.lifeMax = 5;
  ParticleEmitter e(s);
  for (int i = 0; i < 50; ++i) e.update(0.02f);  // one second
  EXPECT_NEAR(e.aliveCount(), 10, 1);
  e.burst(100);
  EXPECT_EQ(e.aliveCount(), 20) << "the pool is the limit";
  // Emission has to stop first, or new particles would replace the dying ones. 300 steps of 0.02
  // are 6 seconds, past the 5 second life.
  e.setEmitting(false);
  for (int i = 0; i < 300; ++i) e.update(0.02f);
  EXPECT_EQ(e.aliveCount(), 0) << "all died after their life";
}

TEST(ParticleEmitter, MovesAndFadesOverLife) {
  ParticleSettings s;
  s.ratePerSecond = 0;
  s.lifeMin = s.lifeMax = 2;
  s.speedMin = s.speedMax = 1;
  s.spread = 0;
  s.direction = 0;  // to the right
  s.gravity = {0, -2};
  s.sizeStart = 1;
  s.sizeEnd = 0;
  s.colorStart = {1, 0, 0, 1};
  s.colorEnd = {0, 0, 1, 0};
  ParticleEmitter e(s);
  e.setPosition({5, 5});
  e.burst(1);
  for (int i = 0; i < 10; ++i) e.update(0.1f);  // half its life
  DrawList list;
  e.submit(list);
  ASSERT_EQ(list.size(), 1u);
  const ParticleQuad& q = list.quadsOf(list.particlesAt(0))[0];
  // One second at speed 1 from x = 5 gives 6.
  EXPECT_NEAR(q.position.x, 6, 1e-3);
  EXPECT_LT(q.position.y, 5) << "gravity pulled it down";
  EXPECT_NEAR(q.size, 0.5f, 1e-4);
  EXPECT_NEAR(q.color.r, 0.5f, 1e-4);
  EXPECT_NEAR(q.color.a, 0.5f, 1e-4);
}

TEST(ParticleEmitter, SameSeedSameParticles) {
  ParticleSettings s;
  s.spread = 360;
  s.speedMin = 0.5f;
  ParticleEmitter a(s, 42), b(s, 42), c(s, 43);
  for (auto* e : {&a, &b, &c}) {
    e->burst(5);
    e->update(0.3f);
  }
  DrawList la, lb, lc;
  a.submit(la);
  b.submit(lb);
  c.submit(lc);
  auto qa = la.quadsOf(la.particlesAt(0)), qb = lb.quadsOf(lb.particlesAt(0)), qc = lc.quadsOf(lc.particlesAt(0));
  EXPECT_EQ(qa[2].position, qb[2].position);
  EXPECT_NE(qa[2].position, qc[2].position);
}

}  // namespace
}  // namespace host

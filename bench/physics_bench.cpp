// Physics service measurements on a level-sized world:
//  - short ray casts (the collision controller's 0.1..2 unit probes) through the broadphase, against
//    a plain linear scan over the same shapes, with their ratio;
//  - the step with 200 triggers and 100 moving bodies (trigger computation included);
//  - heap allocations per query and per step once warm (operator new is counted, and so is malloc
//    where no sanitizer owns it, which catches the simulation library's own allocations).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "host/core/Log.h"
#include "host/physics/PhysicsWorld.h"

// ---- Allocation counting ----

namespace {
// Builds a seeded tile level, loads it into a PhysicsWorld and into a flat list of polygons, then
// times queries and steps over it. main first compares the two ray answers and counts allocations
// per query kind, then runs the registered benchmarks, which leave their results in gFigures for
// the closing summary. The allocation hooks share this counter; it is not reset, so measuring code
// reads it before and after a loop and takes the difference. It is a plain integer, so the counts
// hold for measurements made on one thread.
std::size_t gAllocations = 0;
}

#if defined(__SANITIZE_ADDRESS__)
#define RL_BENCH_MALLOC std::malloc
#else
extern "C" void* __libc_malloc(std::size_t size);
// Defining malloc here takes over calls from the linked libraries as well, then hands them to
// glibc's own allocator, so the ordinary free still matches. Only malloc is counted on this path,
// not calloc or realloc.
extern "C" void* malloc(std::size_t size) {
  ++gAllocations;
  return __libc_malloc(size);
}
// operator new goes straight to the underlying allocator because it has already counted itself;
// going through the malloc above would count each new twice.
#define RL_BENCH_MALLOC __libc_malloc
#endif

// Replacement operators pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++gAllocations;
  // A zero-byte request becomes one byte, since malloc(0) may return null and that would be taken
  // for exhaustion and thrown as bad_alloc.
  if (void* p = RL_BENCH_MALLOC(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards without counting, because the scalar form it calls does that.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return RL_BENCH_MALLOC(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace host;

// ---- A 300 x 40 tile level ----

constexpr int kWidth = 300, kHeight = 40;

// A convex piece of terrain. Level copies the points into an array of eight, so a shape must not
// have more than that; the builder makes triangles and boxes.
struct LevelShape {
  std::vector<Vec2> points;  // world space, counter-clockwise, convex
  bool oneWay = false;
};

std::vector<Vec2> boxPoints(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// A plausible terrain: ground of uneven steps with pits and a few tunnels, pillars, floating
// blocks and one-way platforms, 45-degree ramps on single steps and some gentle slopes; solid tiles
// merged into one box per horizontal run, as the map loader does.
std::vector<LevelShape> buildLevel() {
  // The fixed seed gives Level and each TriggerWorld the same terrain within one build. Adding,
  // removing or reordering a draw changes everything generated after it, and so the figures.
  std::mt19937 rng(20240611);
  // Both ends are included: pick(2, 7) takes the remainder by 6 and yields 2 to 7. hi must not be
  // below lo.
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  std::vector<int> ground(kWidth);
  for (int x = 0, h = 6; x < kWidth;) {
    const int run = pick(2, 7);
    // The height drifts by at most 2 per run and stays within 2..16, so 0 is free to mark a pit
    // later on.
    h = std::clamp(h + pick(-2, 2), 2, 16);
    for (int k = 0; k < run && x < kWidth; ++k) ground[x++] = h;
  }
  for (int i = 0; i < 14; ++i) {  // pits
    // The furthest pit starts at column 290 and is 4 wide, ending at 293, so the writes below need
    // no bounds check.
    const int x = pick(10, kWidth - 10), w = pick(2, 4);
    for (int k = 0; k < w; ++k) ground[x + k] = 0;
  }
  std::vector<std::vector<bool>> solid(kWidth, std::vector<bool>(kHeight, false));
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < ground[x]; ++y) solid[x][y] = true;
  // Clips at the right and top edges only, so x and y must not be negative. It changes the tiles
  // but not ground, which keeps the surface heights that the ramps, slopes and platforms are
  // placed by.
  auto fill = [&](int x, int y, int w, int h, bool value) {
    for (int dx = 0; dx < w; ++dx)
      for (int dy = 0; dy < h; ++dy)
        if (x + dx < kWidth && y + dy < kHeight) solid[x + dx][y + dy] = value;
  };
  // Clears rows 1 and 2 and leaves row 0 as the tunnel floor.
  for (int i = 0; i < 10; ++i) fill(pick(0, kWidth - 14), 1, pick(6, 14), 2, false);  // tunnels
  for (int i = 0; i < 8; ++i) {                                                       // pillars
    const int x = pick(0, kWidth - 2);
    fill(x, ground[x], pick(1, 2), pick(4, 10), true);
  }
  for (int i = 0; i < 40; ++i) fill(pick(0, kWidth - 6), pick(18, 36), pick(2, 6), pick(1, 3), true);

  std::vector<LevelShape> shapes;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth;) {
      if (!solid[x][y]) {
        ++x;
        continue;
      }
      // Finds the first column past the run. With columns 3, 4 and 5 solid in row 2, end is 6 and
      // the box spans (3, 2) to (6, 3). Rows are not merged with each other, so a tall block
      // becomes a stack of boxes.
      int end = x;
      while (end < kWidth && solid[end][y]) ++end;
      shapes.push_back({boxPoints(static_cast<float>(x), static_cast<float>(y), static_cast<float>(end),
                                  static_cast<float>(y + 1))});
      x = end;
    }
  }
  for (int x = 1; x < kWidth; ++x) {  // 45-degree ramps on single steps
    // A pit edge is a drop, not a step, so it gets no ramp.
    if (ground[x] == 0 || ground[x - 1] == 0) continue;
    const float fx = static_cast<float>(x), top = static_cast<float>(ground[x - 1]);
    // A step up puts the ramp on the lower column to the left: heights 4 then 5 at x = 10 give (9,
    // 4), (10, 4), (10, 5). A step down mirrors it onto column x itself: heights 5 then 4 give
    // (10, 4), (11, 4), (10, 5).
    if (ground[x] == ground[x - 1] + 1) {
      shapes.push_back({{{fx - 1, top}, {fx, top}, {fx, top + 1}}});
    } else if (ground[x] == ground[x - 1] - 1) {
      shapes.push_back({{{fx, top - 1}, {fx + 1, top - 1}, {fx, top}}});
    }
  }
  for (int x = 4; x + 3 < kWidth; ++x) {  // gentle slopes (18 degrees) on flat stretches
    // The random draw comes last, so it is made only for flat stretches; moving it forward would
    // shift the sequence that the platforms below depend on.
    if (ground[x] > 0 && ground[x] == ground[x + 1] && ground[x] == ground[x + 2] && rng() % 10 == 0) {
      const float fx = static_cast<float>(x), top = static_cast<float>(ground[x]);
      shapes.push_back({{{fx, top}, {fx + 3, top}, {fx + 3, top + 1}}});
      // Together with the loop's own increment this moves on seven columns, which keeps slopes
      // from overlapping.
      x += 6;
    }
  }
  for (int i = 0; i < 80; ++i) {  // one-way platforms
    // x is at most 291 and w at most 8, so ground[x + w] reaches no further than column 299, the
    // last one.
    const int x = pick(0, kWidth - 9), w = pick(3, 8);
    // The top lies 3 to 7 above the higher of the two end columns: heights 4 and 6 with a draw of
    // 3 give a top of 9 and a slab from 8.8 to 9. Columns in between are not consulted.
    const float y = static_cast<float>(std::max(ground[x], ground[x + w]) + pick(3, 7));
    shapes.push_back({boxPoints(static_cast<float>(x), y - 0.2f, static_cast<float>(x + w), y), true});
  }
  return shapes;
}

struct Ray {
  Vec2 origin, dir;
  float length;
};

// Rays are the same on each call. The braces below evaluate left to right, which fixes the draw
// order as x, y, axis, length. The directions are unit vectors, so length is a distance in world
// units.
std::vector<Ray> makeRays(int count) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> px(0, kWidth), py(0, kHeight), len(0.1f, 2.0f);
  const Vec2 axes[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  std::vector<Ray> rays;
  for (int i = 0; i < count; ++i) rays.push_back({{px(rng), py(rng)}, axes[rng() % 4], len(rng)});
  return rays;
}

struct Level {
  std::vector<LevelShape> shapes = buildLevel();
  PhysicsWorld world;
  std::vector<b2PolygonShape> plain;  // the same geometry for the linear scan
  // The count must stay a power of two matching the 4095 mask in the timed loops, which wraps the
  // index without a division.
  std::vector<Ray> rays = makeRays(4096);

  Level() {
    // One body carries all the terrain. Its definition is left at the defaults because the shape
    // points are already in world space, just as the linear scan tests them under an identity
    // transform.
    BodyId body = world.createBody({});
    for (const LevelShape& s : shapes) {
      ColliderDef def;
      def.shape = PolygonShape{s.points, {}};
      def.tag = s.oneWay ? 1 : 0;
      world.createCollider(body, def);
      b2Vec2 pts[8];
      for (size_t i = 0; i < s.points.size(); ++i) pts[i].Set(s.points[i].x, s.points[i].y);
      plain.emplace_back();
      plain.back().Set(pts, static_cast<int32>(s.points.size()));
    }
  }
};

// Built on first use and kept until exit. main reaches it through countDisagreements before any
// benchmark runs, so construction stays out of the timings, and the ray benchmarks share one world
// whose buffers are already grown.
Level& level() {
  static Level l;
  return l;
}

// The same answer as raycastAll, found by testing every shape in turn.
int linearRaycastAll(const std::vector<b2PolygonShape>& shapes, const Ray& ray, std::vector<float>& distances) {
  distances.clear();
  b2RayCastInput input;
  input.p1.Set(ray.origin.x, ray.origin.y);
  // The segment covers the full length with maxFraction 1, so a returned fraction scales directly
  // to a distance: 0.25 on a ray of length 2 is 0.5.
  input.p2 = input.p1 + ray.length * b2Vec2(ray.dir.x, ray.dir.y);
  input.maxFraction = 1;
  b2Transform identity;
  identity.SetIdentity();
  for (const b2PolygonShape& s : shapes) {
    // Box2D's polygon ray cast reports no hit when the ray starts inside the shape, so that case
    // is tested first and recorded as distance 0.
    if (s.TestPoint(identity, input.p1)) {
      distances.push_back(0);
      continue;
    }
    b2RayCastOutput out;
    if (s.RayCast(&out, input, identity, 0)) distances.push_back(out.fraction * ray.length);
  }
  // Shapes are visited in build order, while countDisagreements compares the two results index by
  // index, so the distances must be in ascending order.
  std::sort(distances.begin(), distances.end());
  return static_cast<int>(distances.size());
}

// Filled by the benchmarks and read by main. The library may call a benchmark several times with
// different iteration counts, and each call overwrites the last. A time of 0 means the benchmark
// did not run; allocations start at -1 because 0 is a real result.
struct Figures {
  double treeNs = 0, linearNs = 0, nearestNs = 0, stepUs = 0, stepDynamicUs = 0, stepNoTriggersUs = 0;
  double rayAllocs = -1, stepAllocs = -1, stepDynamicAllocs = -1, stepNoTriggersAllocs = -1;
} gFigures;

// Takes the time of the whole loop, so 0.003 s over 10000 iterations is 300 ns. Call it after the
// loop has finished.
double nsPerItem(const benchmark::State& state, double seconds) {
  return seconds * 1e9 / static_cast<double>(state.iterations());
}

void BM_RaycastAllTree(benchmark::State& state) {
  Level& l = level();
  for (const Ray& r : l.rays) l.world.raycastAll(r.origin, r.dir, r.length);  // warm the buffers
  size_t i = 0, hits = 0;
  const std::size_t allocBefore = gAllocations;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const Ray& r = l.rays[i++ & 4095];
    hits += l.world.raycastAll(r.origin, r.dir, r.length).size();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(hits);
  gFigures.treeNs = nsPerItem(state, seconds);
  // Must be computed before the counters are set, since inserting into that map allocates and
  // would be charged to the rays.
  gFigures.rayAllocs = static_cast<double>(gAllocations - allocBefore) / static_cast<double>(state.iterations());
  state.counters["allocs/ray"] = gFigures.rayAllocs;
  state.counters["colliders"] = static_cast<double>(l.world.colliderCount());
}
BENCHMARK(BM_RaycastAllTree);

void BM_RaycastNearestTree(benchmark::State& state) {
  Level& l = level();
  size_t i = 0, hits = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const Ray& r = l.rays[i++ & 4095];
    hits += l.world.raycast(r.origin, r.dir, r.length).has_value();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(hits);
  gFigures.nearestNs = nsPerItem(state, seconds);
}
BENCHMARK(BM_RaycastNearestTree);

void BM_RaycastAllLinear(benchmark::State& state) {
  Level& l = level();
  std::vector<float> distances;
  // Room for 64 hits up front, so growth of the result vector does not normally enter the scan's
  // time.
  distances.reserve(64);
  size_t i = 0, hits = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) hits += static_cast<size_t>(linearRaycastAll(l.plain, l.rays[i++ & 4095], distances));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(hits);
  gFigures.linearNs = nsPerItem(state, seconds);
}
BENCHMARK(BM_RaycastAllLinear);

// ---- Triggers ----

// 200 pick-up triggers over the ground and 100 characters walking to and fro through them. The
// characters are moved by setting their transform (as the collision controller does), or are
// dynamic bodies pushed around by the simulation.
struct TriggerWorld {
  std::vector<LevelShape> shapes = buildLevel();
  PhysicsWorld world;
  std::vector<BodyId> movers;
  std::vector<Vec2> start;
  int frame = 0;
  bool dynamic;

  TriggerWorld(bool dynamicMovers, bool withTriggers) : dynamic(dynamicMovers) {
    BodyId terrain = world.createBody({});
    for (const LevelShape& s : shapes) {
      ColliderDef def;
      def.shape = PolygonShape{s.points, {}};
      world.createCollider(terrain, def);
    }
    // Casts from y = 41 down to y = -1, covering the level's full height. Floating blocks and
    // platforms count as the top, and a column with nothing in it gives 0.
    auto groundTop = [&](float x) {
      // The highest terrain point under x, found with the service itself.
      auto hit = world.raycast({x, kHeight + 1.0f}, {0, -1}, kHeight + 2.0f);
      return hit ? hit->point.y : 0.0f;
    };
    for (int i = 0; withTriggers && i < 200; ++i) {
      // The spacing of 1.5 spreads 200 triggers from x = 0.5 to 299, just inside the level.
      float x = 1.5f * static_cast<float>(i) + 0.5f;
      BodyDef bd;
      bd.position = {x, groundTop(x) + 0.8f};
      BodyId b = world.createBody(bd);
      ColliderDef def;
      def.shape = (i % 2) ? ColliderShape{CircleShape{0.3f, {}}} : ColliderShape{BoxShape{{0.6f, 0.6f}, {}, 0}};
      def.isTrigger = true;
      def.userData = static_cast<uint64_t>(i);
      world.createCollider(b, def);
    }
    for (int i = 0; i < 100; ++i) {
      float x = 3.0f * static_cast<float>(i) + 1.0f;
      BodyDef bd;
      bd.type = dynamicMovers ? BodyType::Dynamic : BodyType::Static;
      bd.fixedRotation = true;
      bd.position = {x, groundTop(x) + 0.6f};
      BodyId b = world.createBody(bd);
      ColliderDef def;
      def.shape = BoxShape{{0.8f, 1.1f}, {}, 0};
      // Movers are numbered from 1000 and triggers from 0 to 199, so the two ranges cannot
      // collide.
      def.userData = 1000u + static_cast<uint64_t>(i);
      world.createCollider(b, def);
      movers.push_back(b);
      start.push_back(bd.position);
    }
  }

  void frameStep() {
    ++frame;
    // Walk 0.1 units per step (5 units/s), turning every 40 steps.
    const float dir = ((frame / 40) % 2) ? -1.0f : 1.0f;
    for (size_t i = 0; i < movers.size(); ++i) {
      if (dynamic) {
        Vec2 v = world.linearVelocity(movers[i]);
        // Only the horizontal speed is replaced; keeping v.y lets falls and landings computed by
        // the simulation carry on.
        world.setLinearVelocity(movers[i], {5 * dir, v.y});
      } else {
        Vec2 p = world.bodyPosition(movers[i]);
        // y is kept, so placed movers slide level and pass through any terrain in the way.
        world.setBodyTransform(movers[i], {p.x + 0.1f * dir, p.y}, 0);
      }
    }
    world.step(1.0f / 50.0f);
  }
};

// Drives a freshly built world and writes the results through the two references, which callers
// bind to their own fields of gFigures. figure receives microseconds per step, including the cost
// of moving the bodies.
void runSteps(benchmark::State& state, TriggerWorld& w, double& figure, double& allocsPerStep) {
  for (int i = 0; i < 200; ++i) w.frameStep();  // warm up: every contact seen, buffers grown
  size_t events = 0;
  const std::size_t allocBefore = gAllocations;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    w.frameStep();
    events += w.world.triggerEvents().size();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::size_t allocations = gAllocations - allocBefore;  // before the counters below allocate
  figure = seconds * 1e6 / static_cast<double>(state.iterations());
  state.counters["triggerEvents/step"] = static_cast<double>(events) / static_cast<double>(state.iterations());
  allocsPerStep = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["allocs/step"] = allocsPerStep;
}

void BM_StepTriggersPlacedMovers(benchmark::State& state) {
  TriggerWorld w(false, true);
  runSteps(state, w, gFigures.stepUs, gFigures.stepAllocs);
}
BENCHMARK(BM_StepTriggersPlacedMovers);

void BM_StepNoTriggersPlacedMovers(benchmark::State& state) {
  // Same terrain and movers with the triggers left out, so the difference from the run above is
  // what the triggers cost.
  TriggerWorld w(false, false);
  runSteps(state, w, gFigures.stepNoTriggersUs, gFigures.stepNoTriggersAllocs);
}
BENCHMARK(BM_StepNoTriggersPlacedMovers);

void BM_StepTriggersDynamicMovers(benchmark::State& state) {
  TriggerWorld w(true, true);
  runSteps(state, w, gFigures.stepDynamicUs, gFigures.stepDynamicAllocs);
}
BENCHMARK(BM_StepTriggersDynamicMovers);

// Tree and scan must agree before their speeds mean anything.
int countDisagreements() {
  Level& l = level();
  std::vector<float> distances;
  int bad = 0;
  for (const Ray& r : l.rays) {
    auto hits = l.world.raycastAll(r.origin, r.dir, r.length);
    linearRaycastAll(l.plain, r, distances);
    bool same = hits.size() == distances.size();
    // The size check comes first and stops the loop at once, so neither list is indexed past its
    // end. Only distances are compared, within 1e-4, not which shape was hit.
    for (size_t i = 0; same && i < hits.size(); ++i) same = std::fabs(hits[i].distance - distances[i]) < 1e-4f;
    bad += !same;
  }
  return bad;
}

// Heap allocations over one pass of every query kind, after a warm-up pass has grown the buffers.
struct QueryAllocations {
  const char* name;
  std::size_t count;
};

std::vector<QueryAllocations> countQueryAllocations() {
  Level& l = level();
  PhysicsWorld& w = l.world;
  using Run = void (*)(PhysicsWorld&, const Ray&);
  // Captureless lambdas stored as plain function pointers, so calling a query adds no allocation
  // of its own to the count.
  const std::pair<const char*, Run> kinds[] = {
      {"raycast",
       [](PhysicsWorld& pw, const Ray& r) { benchmark::DoNotOptimize(pw.raycast(r.origin, r.dir, r.length)); }},
      {"raycastAll",
       [](PhysicsWorld& pw, const Ray& r) { benchmark::DoNotOptimize(pw.raycastAll(r.origin, r.dir, r.length)); }},
      {"linecastAll",
       [](PhysicsWorld& pw, const Ray& r) {
         benchmark::DoNotOptimize(pw.linecastAll(r.origin, r.origin + r.dir * r.length));
       }},
      {"circleCastAll",
       [](PhysicsWorld& pw, const Ray& r) {
         benchmark::DoNotOptimize(pw.circleCastAll(r.origin, 0.3f, r.dir, r.length));
       }},
      {"boxCastAll",
       [](PhysicsWorld& pw, const Ray& r) {
         benchmark::DoNotOptimize(pw.boxCastAll(r.origin, {0.8f, 1.1f}, 0, r.dir, r.length));
       }},
      {"boxCast length 0",
       [](PhysicsWorld& pw, const Ray& r) {
         benchmark::DoNotOptimize(pw.boxCast(r.origin, {1, 1}, 30, r.dir, 0));
       }},
      {"overlapCircleAll",
       [](PhysicsWorld& pw, const Ray& r) { benchmark::DoNotOptimize(pw.overlapCircleAll(r.origin, r.length)); }},
      {"overlapBoxAll",
       [](PhysicsWorld& pw, const Ray& r) {
         benchmark::DoNotOptimize(pw.overlapBoxAll(r.origin, {r.length, 1}, 20, kAllLayers));
       }},
      {"overlapPointAll",
       [](PhysicsWorld& pw, const Ray& r) { benchmark::DoNotOptimize(pw.overlapPointAll(r.origin)); }},
  };
  std::vector<QueryAllocations> out;
  for (const auto& [name, run] : kinds) {
    for (const Ray& r : l.rays) run(w, r);
    const std::size_t before = gAllocations;
    for (const Ray& r : l.rays) run(w, r);
    // The difference is evaluated before push_back runs, so growth of out is not charged to the
    // query.
    out.push_back({name, gAllocations - before});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  host::Log::setEcho(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const int disagreements = countDisagreements();
  const std::vector<QueryAllocations> queryAllocations = countQueryAllocations();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const Figures& f = gFigures;
  std::printf("\nPhysics summary (%d colliders, %zu rays of 0.1..2 units, %d tree/scan disagreements)\n",
              level().world.colliderCount(), level().rays.size(), disagreements);
  // A command-line filter can leave benchmarks out, so each section is printed only if its leading
  // benchmark ran.
  if (f.treeNs > 0) {
    std::printf("  all-hits ray, broadphase : %8.1f ns  (goal <= 300)\n", f.treeNs);
    std::printf("  nearest ray, broadphase  : %8.1f ns\n", f.nearestNs);
    std::printf("  all-hits ray, linear scan: %8.1f ns\n", f.linearNs);
    if (f.linearNs > 0) std::printf("  ratio scan / broadphase  : %8.1f x (goal >= 20)\n", f.linearNs / f.treeNs);
    std::printf("  heap allocations per ray : %8.3f (goal 0)\n", f.rayAllocs);
  }
  std::printf("  heap allocations over %zu warm queries of each kind:", level().rays.size());
  for (const QueryAllocations& q : queryAllocations) std::printf(" %s %zu,", q.name, q.count);
  std::printf("\n");
  if (f.stepUs > 0) {
    std::printf("  step, 200 triggers + 100 placed movers : %7.1f us (goal <= 50)\n", f.stepUs);
    std::printf("  same step without the triggers         : %7.1f us\n", f.stepNoTriggersUs);
    std::printf("  step, 200 triggers + 100 dynamic bodies: %7.1f us\n", f.stepDynamicUs);
    std::printf("  heap allocations per step (placed / no triggers / dynamic): %.3f / %.3f / %.3f (goal 0)\n",
                f.stepAllocs, f.stepNoTriggersAllocs, f.stepDynamicAllocs);
  }
  // The exit status reflects only whether the tree and the scan agree; missing a printed goal does
  // not fail the run.
  return disagreements == 0 ? 0 : 1;
}

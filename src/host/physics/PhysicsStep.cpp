// The fixed step: simulation, then this step's trigger and collision events.
//
// Triggers are computed here rather than by the library, because the library only makes contacts
// when a dynamic body is involved and the game has static triggers touching static or
// controller-moved colliders everywhere. The pass is incremental: a pair whose two colliders did
// not move or change since the last step keeps its state without a test; only "dirty" colliders
// (moved, created, switched, reshaped) are looked up in the broadphase and tested exactly.
#include <algorithm>

#include "host/core/Log.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/detail/ShapeTests.h"
#include "host/physics/detail/WorldImpl.h"

namespace host {

using physics::BodySlot;
using physics::ColliderSlot;
using physics::fixtureBox;
using physics::fromB2;
using physics::TriggerPair;

namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
// A simulated body this far out has left every level for good (maps span thousands of units at
// most): it is stopped and put to sleep, said once, before its numbers stop being usable.
constexpr float kFarCoordinate = 1e5f;

void stopFarBodies(b2World& world) {
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
    const b2Vec2 p = b->GetPosition();
    if (std::fabs(p.x) <= kFarCoordinate && std::fabs(p.y) <= kFarCoordinate) continue;
    b->SetLinearVelocity(b2Vec2_zero);
    b->SetAngularVelocity(0);
    b->SetAwake(false);
    Log::warning("Physics: a body left the world (beyond +-100000 units); stopped it there");
  }
}

bool sameTransform(const b2Transform& a, const b2Transform& b) {
  return a.p == b.p && a.q.s == b.q.s && a.q.c == b.q.c;
}

// Records the trigger contacts of one fixture of a dirty collider with the candidates a tree offers.
struct TriggerQuery {
  PhysicsWorld::Impl& w;
  uint32_t selfIndex;
  const b2Fixture* selfFixture;
  b2AABB selfBox;

  void consider(const b2Fixture& otherFixture, int32 otherChild, const b2AABB* otherBox) {
    const auto otherIndex = static_cast<uint32_t>(const_cast<b2Fixture&>(otherFixture).GetUserData().pointer);
    if (otherIndex == selfIndex) return;
    const ColliderSlot& self = w.colliders[selfIndex];
    const ColliderSlot& other = w.colliders[otherIndex];
    if (!self.trigger && !other.trigger) return;
    // Colliders of one body never touch each other, as in the simulation.
    if (other.body == self.body) return;
    // Two moved colliders find each other twice; let the lower index do the work.
    if (other.triggerDirty && otherIndex < selfIndex) return;
    if (!w.layersCollide(self.layer, other.layer)) return;
    if (otherBox && !b2TestOverlap(selfBox, *otherBox)) return;  // the trees' boxes are padded
    if (!physics::fixturesOverlap(*selfFixture, 0, otherFixture, otherChild)) return;
    ColliderId a = w.colliderId(selfIndex), b = w.colliderId(otherIndex);
    uint64_t userA = self.userData, userB = other.userData;
    if (b.index < a.index) {
      std::swap(a, b);
      std::swap(userA, userB);
    }
    w.nextPairs.push_back({a, b, userA, userB});
  }
};

// Candidates from the broadphase: every collider in the world.
struct AllCollidersQuery {
  TriggerQuery& query;
  const b2BroadPhase& broadPhase;
  bool QueryCallback(int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
    query.consider(*proxy->fixture, proxy->childIndex, &proxy->aabb);
    return true;
  }
};

// Candidates from the trigger tree: active triggers only.
struct TriggersOnlyQuery {
  TriggerQuery& query;
  const b2DynamicTree& tree;
  bool QueryCallback(int32 proxyId) {
    query.consider(*static_cast<const b2Fixture*>(tree.GetUserData(proxyId)), 0, nullptr);
    return true;
  }
};

}  // namespace

void PhysicsWorld::Impl::dropTriggerProxies(ColliderSlot& c) {
  for (int32 proxy : c.triggerProxies) triggerTree.DestroyProxy(proxy);
  c.triggerProxies.clear();
}

void PhysicsWorld::Impl::refreshTriggerProxies(uint32_t colliderIndex) {
  ColliderSlot& c = colliders[colliderIndex];
  if (!c.alive || !c.trigger || !colliderActive(c)) {
    if (c.alive) dropTriggerProxies(c);
    return;
  }
  if (c.triggerProxies.size() != c.fixtures.size()) {
    dropTriggerProxies(c);
    for (b2Fixture* f : c.fixtures) c.triggerProxies.push_back(triggerTree.CreateProxy(fixtureBox(*f), f));
    return;
  }
  for (size_t i = 0; i < c.fixtures.size(); ++i) {
    triggerTree.MoveProxy(c.triggerProxies[i], fixtureBox(*c.fixtures[i]), b2Vec2_zero);
  }
}

void PhysicsWorld::Impl::findTriggerContacts(uint32_t colliderIndex) {
  const ColliderSlot& c = colliders[colliderIndex];
  const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
  for (const b2Fixture* fixture : c.fixtures) {
    TriggerQuery query{*this, colliderIndex, fixture, fixtureBox(*fixture)};
    if (c.trigger) {
      AllCollidersQuery all{query, broadPhase};
      broadPhase.Query(&all, query.selfBox);
    } else {
      TriggersOnlyQuery triggersOnly{query, triggerTree};
      triggerTree.Query(&triggersOnly, query.selfBox);
    }
  }
}

void PhysicsWorld::Impl::computeTriggers() {
  // Bodies the simulation moved count as dirty, like the ones the caller placed.
  movedBodies.clear();
  for (uint32_t i = 0; i < bodies.size(); ++i) {
    BodySlot& b = bodies[i];
    if (!b.alive || b.type == BodyType::Static || !b.enabled) continue;
    const b2Transform& now = b.body->GetTransform();
    if (sameTransform(now, b.lastTransform)) continue;
    const b2Vec2 moved = now.p - b.lastTransform.p;
    b.lastTransform = now;
    movedBodies.push_back({i, b.generation});
    markBodyTriggerDirty(b);
    syncBodyQueryProxies(b, moved);
  }

  // Every tree entry must be current before the first search.
  for (uint32_t index : dirtyColliders) refreshTriggerProxies(index);

  nextPairs.clear();
  for (const TriggerPair& p : pairs) {
    const ColliderSlot* a = collider(p.a);
    const ColliderSlot* b = collider(p.b);
    if (!a || !b || !colliderActive(*a) || !colliderActive(*b) || a->triggerDirty || b->triggerDirty) continue;
    nextPairs.push_back({p.a, p.b, a->userData, b->userData});
  }
  for (uint32_t index : dirtyColliders) {
    if (colliderActive(colliders[index])) findTriggerContacts(index);
  }
  std::sort(nextPairs.begin(), nextPairs.end());
  nextPairs.erase(std::unique(nextPairs.begin(), nextPairs.end(),
                              [](const TriggerPair& x, const TriggerPair& y) { return x.sameColliders(y); }),
                  nextPairs.end());

  // A side that was destroyed or switched off hears nothing; the side still there hears the exit.
  auto stillThere = [&](ColliderId id) {
    const ColliderSlot* c = collider(id);
    return c && c->enabled && bodies[c->body].enabled;
  };
  auto emit = [&](TriggerEventKind kind, const TriggerPair& p, bool toA, bool toB) {
    if (toA) triggerEvents.push_back({kind, p.a, p.b, p.userA, p.userB});
    if (toB) triggerEvents.push_back({kind, p.b, p.a, p.userB, p.userA});
  };
  size_t i = 0, j = 0;
  while (i < pairs.size() || j < nextPairs.size()) {
    if (j == nextPairs.size() || (i < pairs.size() && pairs[i] < nextPairs[j])) {
      emit(TriggerEventKind::Exit, pairs[i], stillThere(pairs[i].a), stillThere(pairs[i].b));
      ++i;
    } else if (i == pairs.size() || nextPairs[j] < pairs[i]) {
      emit(TriggerEventKind::Enter, nextPairs[j], true, true);
      ++j;
    } else {
      emit(TriggerEventKind::Stay, nextPairs[j], true, true);
      ++i;
      ++j;
    }
  }

  for (uint32_t index : dirtyColliders) colliders[index].triggerDirty = false;
  dirtyColliders.clear();
  pairs.swap(nextPairs);
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  if (a->IsSensor() || b->IsSensor()) return false;
  const ColliderSlot& ca = colliders[a->GetUserData().pointer];
  const ColliderSlot& cb = colliders[b->GetUserData().pointer];
  return layersCollide(ca.layer, cb.layer);
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  const auto ia = static_cast<uint32_t>(fa->GetUserData().pointer);
  const auto ib = static_cast<uint32_t>(fb->GetUserData().pointer);
  b2WorldManifold manifold;
  contact->GetWorldManifold(&manifold);
  const int32 count = contact->GetManifold()->pointCount;
  b2Vec2 point = b2Vec2_zero;
  for (int32 k = 0; k < count; ++k) point += manifold.points[k];
  if (count > 0) {
    point *= 1.0f / static_cast<float>(count);
  } else {
    point = 0.5f * (fa->GetBody()->GetWorldCenter() + fb->GetBody()->GetWorldCenter());
  }
  const b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(point);
  const b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(point);
  const Vec2 normalAToB = fromB2(manifold.normal);
  const ColliderSlot& ca = colliders[ia];
  const ColliderSlot& cb = colliders[ib];
  collisionEvents.push_back(
      {colliderId(ia), colliderId(ib), ca.userData, cb.userData, fromB2(point), -normalAToB, fromB2(va - vb)});
  collisionEvents.push_back(
      {colliderId(ib), colliderId(ia), cb.userData, ca.userData, fromB2(point), normalAToB, fromB2(vb - va)});
}

void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  if (!std::isfinite(dt) || dt < 0) {
    Log::error("Physics: step: time step " + std::to_string(dt) + " must be a finite number >= 0");
    return;
  }
  w.runSync();
  w.triggerEvents.clear();
  w.collisionEvents.clear();
  w.world.Step(dt, kVelocityIterations, kPositionIterations);
  stopFarBodies(w.world);
  w.computeTriggers();
  ++w.stepCount;
  w.settleBodies();
}

std::span<const TriggerEvent> PhysicsWorld::triggerEvents() const { return impl_->triggerEvents; }
std::span<const CollisionEvent> PhysicsWorld::collisionEvents() const { return impl_->collisionEvents; }
std::span<const BodyId> PhysicsWorld::movedBodies() const { return impl_->movedBodies; }

}  // namespace host

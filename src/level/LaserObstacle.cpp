#include "level/LaserObstacle.h"

#include <algorithm>
#include <cmath>

#include "common/HitSource.h"
#include "flow/SoundManager.h"
#include "host/core/Engine.h"
#include "host/core/Project.h"
#include "host/core/Time.h"
#include "player/Player.h"

using namespace host;

void LaserObstacle::Awake() {
  if (points.size() >= 2) {
    start_ = points.front();
    end_ = points.back();
    hasPolyline_ = true;
    points.clear();  // a copy of the laser does not take them again
  }
  line_ = gameObject()->getComponent<LineRenderer>();
  if (!line_.get()) line_ = gameObject()->addComponent<LineRenderer>();
}

void LaserObstacle::Start() {
  LineRenderer* line = line_.get();
  line->width = lineWidth;
  line->color = lineMat;
  line->useWorldSpace = true;
  const size_t segments = static_cast<size_t>(std::max(1, numberReflect));
  beam_.reserve(segments + 1);
  line->positions.reserve(segments + 1);
  // One contact effect per segment, made now so the beam only moves them from frame to frame.
  if (GameObject* fx = laserContactFX.get())
    for (size_t i = 0; i < segments; ++i) {
      GameObject* e = Engine::instance().instantiate(*fx, gameObject());
      e->setActive(false);
      effects_.push_back(e);
    }
  Update();
}

Vec2 LaserObstacle::Origin() const {
  if (const GameObject* s = startPoint.get()) return s->transform().position();
  if (hasPolyline_) return start_;
  return transform().position();
}

Vec2 LaserObstacle::End() const {
  if (const GameObject* e = endPoint.get()) return e->transform().position();
  if (hasPolyline_) return end_;
  return Origin() + Vec2{laserLength, 0};
}

Vec2 LaserObstacle::FirstDirection() const {
  const GameObject* s = startPoint.get();
  const Vec3 up = s ? s->transform().up() : transform().up();
  const Vec2 d{up.x, up.y};
  const float n = d.length();
  return n > 1e-6f ? d / n : Vec2{0, 1};
}

RaycastHit2D LaserObstacle::FirstSolid(Vec2 origin, Vec2 dir, float length, uint32_t mask) {
  RaycastHit2D best;
  for (const RaycastHit2D& h : Physics2D::RaycastAll(origin, dir, length, mask))
    if (!h.collider->isTrigger() && (!best || h.distance < best.distance)) best = h;
  return best;
}

void LaserObstacle::Touch(const RaycastHit2D& hit) {
  GameObject* o = hit.gameObject();
  Player* p = o ? o->getComponent<Player>() : nullptr;
  if (!p) return;
  p->TakeDamage(damage, {0, 0}, gameObject(), Vec3{hit.point.x, hit.point.y, 0});
  // Heard when the hit told, not on every frame of blinking.
  if (p->hurtFrame() == Time::frameCount()) SoundManager::PlaySfx(soundKillPlayer);
}

void LaserObstacle::PlaceEffect(size_t i, Vec2 at, bool on) {
  if (i >= effects_.size()) return;
  if (GameObject* e = effects_[i].get()) {
    e->transform().setPosition({at.x, at.y, 0});
    if (e->activeSelf() != on) e->setActive(on);
  }
}

void LaserObstacle::TraceNormal() {
  const Vec2 from = Origin(), to = End();
  const Vec2 d = to - from;
  const float length = d.length();
  beam_.push_back({from.x, from.y, 0});
  const RaycastHit2D hit = length > 1e-6f ? FirstSolid(from, d / length, length, ~LayerMask::GetMask({"Ignore Raycast"}))
                                          : RaycastHit2D{};
  const Vec2 endAt = hit ? hit.point : to;
  beam_.push_back({endAt.x, endAt.y, 0});
  PlaceEffect(0, endAt, true);
  for (size_t i = 1; i < effects_.size(); ++i) PlaceEffect(i, endAt, false);
  if (hit) Touch(hit);
}

void LaserObstacle::TraceReflect() {
  Vec2 o = Origin(), d = FirstDirection();
  float left = laserLength;
  beam_.push_back({o.x, o.y, 0});
  size_t used = 0;
  for (int i = 0; i < std::max(1, numberReflect); ++i) {
    const RaycastHit2D hit = left > 0 ? FirstSolid(o, d, left, reflectLayer) : RaycastHit2D{};
    if (!hit) {
      const Vec2 endAt = o + d * std::max(0.f, left);
      beam_.push_back({endAt.x, endAt.y, 0});
      PlaceEffect(used++, endAt, false);
      break;
    }
    beam_.push_back({hit.point.x, hit.point.y, 0});
    PlaceEffect(used++, hit.point, true);
    Touch(hit);
    // The next segment leaves the mirror along the reflected direction, a hair past the contact
    // so it does not meet the same surface again.
    const Vec2 in = hit.point - o;
    Vec2 r = in - hit.normal * (2 * (in.x * hit.normal.x + in.y * hit.normal.y));
    const float n = r.length();
    d = n > 1e-6f ? r / n : d;
    left -= hit.distance;
    o = hit.point + d * 0.02f;
  }
  for (size_t i = used; i < effects_.size(); ++i) PlaceEffect(i, beam_.back(), false);
}

void LaserObstacle::Update() {
  beam_.clear();
  if (type == Type::Normal) TraceNormal();
  else TraceReflect();
  if (LineRenderer* line = line_.get()) line->positions.assign(beam_.begin(), beam_.end());
}

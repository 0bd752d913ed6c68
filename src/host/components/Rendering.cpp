#include "host/components/Rendering.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/Time.h"

namespace host {
namespace {
// Set by the newest module's constructor and null when there is none, so users of current() have
// to check it.
RenderModule* g_render = nullptr;

template <class T>
void eraseValue(std::vector<T*>& v, T* x) {
  // Erases the first match only, and a value that was not registered is ignored.
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) v.erase(it);  // keeps the order: equal sorting orders draw in creation order
}

// Position, angle and signed scale of an object in the plane (see the physics module).
Affine2 planarTransform(const Transform& t, Vec2 extraScale = {1, 1}) {
  // The object's axes are found by transforming the unit points and subtracting the position, so
  // rotation and scale both end up in them. Turned 90 degrees with scale 2, ex is (0, 2) and ey is
  // (-2, 0). extraScale multiplies along the object's own axes, so -1 in x negates only a and b
  // and mirrors the object before it is turned.
  Vec3 p = t.position();
  Vec3 ex = t.transformPoint({1, 0, 0}) - p;
  Vec3 ey = t.transformPoint({0, 1, 0}) - p;
  Affine2 m;
  m.a = ex.x * extraScale.x;
  m.b = ex.y * extraScale.x;
  m.c = ey.x * extraScale.y;
  m.d = ey.y * extraScale.y;
  m.tx = p.x;
  m.ty = p.y;
  return m;
}
}  // namespace

// With factor 0.25, origin 0 and the camera at x = 8 the shift is 8 * 0.75 = 6, so the layer
// slides only 2 units across the view. Factor 0 gives the full 8 and cancels the camera's
// movement.
Vec2 parallaxShift(Vec2 factor, Vec2 origin, Vec2 cameraPosition) {
  return {(cameraPosition.x - origin.x) * (1 - factor.x), (cameraPosition.y - origin.y) * (1 - factor.y)};
}

// ---------------------------------------------------------------- components

void SpriteRenderer::setSprite(std::string_view path) { sprite.assign(path); }
void SpriteRenderer::OnEnable() {
  if (auto* m = RenderModule::current()) m->add(this);
}
void SpriteRenderer::OnDisable() {
  if (auto* m = RenderModule::current()) m->remove(this);
}
void LineRenderer::OnEnable() {
  if (auto* m = RenderModule::current()) m->add(this);
}
void LineRenderer::OnDisable() {
  if (auto* m = RenderModule::current()) m->remove(this);
}
void TilemapRenderer::OnEnable() {
  if (auto* m = RenderModule::current()) m->add(this);
}
void TilemapRenderer::OnDisable() {
  if (auto* m = RenderModule::current()) m->remove(this);
}
void ImageLayerRenderer::OnEnable() {
  if (auto* m = RenderModule::current()) m->add(this);
}
void ImageLayerRenderer::OnDisable() {
  if (auto* m = RenderModule::current()) m->remove(this);
}
void Camera::OnEnable() {
  if (auto* m = RenderModule::current()) m->add(this);
}
void Camera::OnDisable() {
  if (auto* m = RenderModule::current()) m->remove(this);
}

// With a module this is the camera that has been registered longest, or null if none is enabled;
// the scene search serves only runs without a module.
Camera* Camera::main() {
  if (auto* m = RenderModule::current()) return m->mainCamera();
  return Engine::instance().findObjectOfType<Camera>();
}

// The height is plain arithmetic (size 5 gives 10 units), but the width needs the camera resolved
// against an output size. Without a renderer, 1280x720 stands in for it.
Vec2 Camera::viewSize() const {
  Camera2D c;
  c.orthographicSize = orthographicSize;
  Vec2 out{1280, 720};
  if (auto* m = RenderModule::current(); m && m->renderer()) out = m->renderer()->outputSize();
  c = c.resolved(out);
  return {c.halfWidth() * 2, orthographicSize * 2};
}

// Reads the object's present transform, not the module's camera copy, which changes only in
// render(). The world z is passed through unchanged.
Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Camera2D c;
  c.position = transform().position();
  c.orthographicSize = orthographicSize;
  Vec2 out{1280, 720};
  if (auto* m = RenderModule::current(); m && m->renderer()) out = m->renderer()->outputSize();
  Vec2 s = c.resolved(out).worldToScreen(world);
  return {s.x, s.y, world.z};
}

// The z of the input is not carried over: the result lies in the plane z = 0.
Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  Camera2D c;
  c.position = transform().position();
  c.orthographicSize = orthographicSize;
  Vec2 out{1280, 720};
  if (auto* m = RenderModule::current(); m && m->renderer()) out = m->renderer()->outputSize();
  Vec2 w = c.resolved(out).screenToWorld(screen);
  return {w.x, w.y, 0};
}

// The emitter is held by a unique_ptr and cannot be copied, so a copy takes the settings only and
// starts stopped, building its own emitter in OnEnable. A new setting has to be added to this list
// too, or copies will fall back to its default.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      rate(o.rate), life(o.life), speedMin(o.speedMin), speedMax(o.speedMax),
      directionDegrees(o.directionDegrees), spreadDegrees(o.spreadDegrees), gravity(o.gravity),
      sizeStart(o.sizeStart), sizeEnd(o.sizeEnd), colorStart(o.colorStart), colorEnd(o.colorEnd),
      playOnAwake(o.playOnAwake), loop(o.loop), maxParticles(o.maxParticles), sortingLayer(o.sortingLayer),
      sortingOrder(o.sortingOrder) {}

void ParticleSystem::OnEnable() {
  // Built at the first enable and kept across disables, so the values below are read once; only
  // the sorting layer is looked up again at each enable.
  if (!emitter_) {
    ParticleSettings s;
    // The limits keep odd settings usable: 0 particles becomes 1, 10000 becomes 4096, and a life
    // of 0 becomes 0.01 seconds.
    s.maxParticles = std::clamp(maxParticles, 1, 4096);
    s.ratePerSecond = std::max(0.0f, rate);
    s.lifeMin = s.lifeMax = std::max(0.01f, life);
    s.speedMin = speedMin;
    s.speedMax = speedMax;
    s.direction = directionDegrees;
    s.spread = spreadDegrees;
    // A positive gravity pulls down, because world y points up.
    s.gravity = {0, -gravity};
    s.sizeStart = sizeStart;
    s.sizeEnd = sizeEnd;
    s.colorStart = colorStart;
    s.colorEnd = colorEnd;
    s.order = sortingOrder;
    emitter_ = std::make_unique<ParticleEmitter>(s, static_cast<std::uint32_t>(instanceId()));
  }
  if (auto* m = RenderModule::current()) {
    emitter_->settings.sortingLayer = m->sortingLayerIndex(sortingLayer);
    m->add(this);
  }
  // Comes after the emitter is built, since play() can only switch on an emitter that exists.
  if (playOnAwake) play();
}
void ParticleSystem::OnDisable() {
  if (auto* m = RenderModule::current()) m->remove(this);
  stop();
  if (emitter_) emitter_->clear();
}
// A rate of 0 counts as playing but emits nothing by itself, which leaves emit() for bursts.
void ParticleSystem::play() {
  playing_ = true;
  if (emitter_) emitter_->setEmitting(rate > 0);
}
void ParticleSystem::stop() {
  playing_ = false;
  if (emitter_) emitter_->setEmitting(false);
}
void ParticleSystem::emit(int count) {
  if (!emitter_) return;
  // Moved first so the burst starts where the object is now, not where the last Update left the
  // emitter. Bursts do not depend on play().
  emitter_->setPosition(transform().position());
  emitter_->burst(count);
}
// Runs whether or not the system is playing, so particles already in flight carry on after stop().
void ParticleSystem::Update() {
  if (!emitter_) return;
  emitter_->setPosition(transform().position());
  emitter_->update(Time::deltaTime());
}

// ---------------------------------------------------------------- the module

RenderModule::RenderModule(Renderer* renderer) : renderer_(renderer) {
  g_render = this;
  sprites_.reserve(2048);
  rests_.reserve(2048);
  lines_.reserve(64);
  tiles_.reserve(16);
  images_.reserve(8);
  particles_.reserve(64);
  linePoints_.reserve(256);
  sortingLayers_ = Project::get().sortingLayers();
  Engine::instance().addModule(this);
}

RenderModule::~RenderModule() {
  // The engine may already be gone when the module is destroyed, hence ifRunning().
  if (Engine* e = Engine::ifRunning()) e->removeModule(this);
  // A newer module may have taken over the pointer, and it must keep it.
  if (g_render == this) g_render = nullptr;
}

RenderModule* RenderModule::current() { return g_render; }

void RenderModule::setRenderer(Renderer* renderer) {
  // Undrawn, nothing is off the view: animations keep every picture current again.
  if (renderer_ && !renderer)
    for (SpriteRenderer* s : sprites_) s->offView_ = false;
  renderer_ = renderer;
}

// Compares names one by one, so an unknown name costs a full pass before it falls back to 1.
int RenderModule::sortingLayerIndex(std::string_view name) const {
  for (size_t i = 0; i < sortingLayers_.size(); ++i)
    if (sortingLayers_[i] == name) return static_cast<int>(i);
  return 1;  // "Default"
}

PictureId RenderModule::picture(std::string_view path) {
  if (!renderer_ || path.empty()) return kNoPicture;
  return renderer_->pictures().load(path);
}

void RenderModule::add(Component* c) {
  if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
    sprites_.push_back(s);
    rests_.emplace_back();
  }
  else if (auto* l = dynamic_cast<LineRenderer*>(c)) lines_.push_back(l);
  else if (auto* t = dynamic_cast<TilemapRenderer*>(c)) tiles_.push_back(t);
  else if (auto* i = dynamic_cast<ImageLayerRenderer*>(c)) images_.push_back(i);
  else if (auto* p = dynamic_cast<ParticleSystem*>(c)) particles_.push_back(p);
  else if (auto* cam = dynamic_cast<Camera*>(c)) cameras_.push_back(cam);
}

void RenderModule::remove(Component* c) {
  if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
    if (auto it = std::find(sprites_.begin(), sprites_.end(), s); it != sprites_.end()) {
      rests_.erase(rests_.begin() + (it - sprites_.begin()));
      sprites_.erase(it);  // keeps the order: equal sorting orders draw in creation order
    }
  }
  else if (auto* l = dynamic_cast<LineRenderer*>(c)) eraseValue(lines_, l);
  else if (auto* t = dynamic_cast<TilemapRenderer*>(c)) eraseValue(tiles_, t);
  else if (auto* i = dynamic_cast<ImageLayerRenderer*>(c)) eraseValue(images_, i);
  else if (auto* p = dynamic_cast<ParticleSystem*>(c)) eraseValue(particles_, p);
  else if (auto* cam = dynamic_cast<Camera*>(c)) eraseValue(cameras_, cam);
}

// With no enabled camera the previous values stay, so the view holds still.
void RenderModule::updateCamera() {
  if (Camera* cam = mainCamera()) {
    camera_.position = cam->transform().position();
    camera_.orthographicSize = cam->orthographicSize;
    camera_.background = cam->backgroundColor;
  }
}

Camera2D RenderModule::resolvedCamera() const {
  Vec2 out = renderer_ ? renderer_->outputSize() : Vec2{1280, 720};
  return camera_.resolved(out);
}

namespace {
// Whether a point farther than `reach` from every edge of the view lies outside it.
bool beyond(Vec2 at, float reach, const Rect& view) {
  return at.x + reach < view.x || at.x - reach > view.x + view.w || at.y + reach < view.y ||
         at.y - reach > view.y + view.h;
}
}  // namespace

void RenderModule::drawSprite(SpriteRenderer& s, const Rect& view, SpriteRest& rest) {
  // Off the view by more than the picture's reach: not submitted. The reach is kept from the last
  // time it was near, with room for it to grow, so only its position is read for far scenery.
  Vec2 shift;
  const bool parallax = s.parallax.x != 1 || s.parallax.y != 1;
  if (parallax) shift = parallaxShift(s.parallax, s.parallaxOrigin, Vec2(camera_.position));
  const Vec2 position(s.transform().position());
  // Scenery that scrolls at its own rate moves with the camera: it never rests.
  rest.still = !parallax && position == rest.at ? static_cast<std::uint16_t>(std::min(rest.still + 1, 0xFFFF)) : 0;
  rest.at = position;
  if (s.reach_ >= 0) {
    s.offView_ = beyond(position + shift, s.reach_ * 1.5f + 1, view);
    if (s.offView_) return;
  }
  if (s.resolvedFor_ != s.sprite) {
    s.pictureId_ = picture(s.sprite);
    s.resolvedFor_.assign(s.sprite);
  }
  if (s.layerFor_ != s.sortingLayer) {
    s.layerIndex_ = sortingLayerIndex(s.sortingLayer);
    s.layerFor_.assign(s.sortingLayer);
  }
  if (s.pictureId_ == kNoPicture) return;
  SpriteDraw d;
  d.picture = s.pictureId_;
  d.transform = planarTransform(s.transform(), {s.flipX ? -1.0f : 1.0f, s.flipY ? -1.0f : 1.0f});
  d.transform.tx += shift.x;
  d.transform.ty += shift.y;
  // The farthest corner of the picture from the position, through the object's scale and turn.
  const Vec2 lo{-s.pivot.x * s.size.x, -s.pivot.y * s.size.y}, hi{lo.x + s.size.x, lo.y + s.size.y};
  s.reach_ = 0;
  for (Vec2 c : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
    const float x = d.transform.a * c.x + d.transform.c * c.y, y = d.transform.b * c.x + d.transform.d * c.y;
    s.reach_ = std::max(s.reach_, std::sqrt(x * x + y * y));
  }
  if (d.transform.tx + s.reach_ < view.x || d.transform.tx - s.reach_ > view.x + view.w ||
      d.transform.ty + s.reach_ < view.y || d.transform.ty - s.reach_ > view.y + view.h)
    return;
  d.size = s.size;
  d.pivot = s.pivot;
  d.tint = s.color;
  d.sortingLayer = s.layerIndex_;
  d.order = s.sortingOrder;
  d.material = s.flashWhite ? Material::FlashWhite : Material::Normal;
  world_.sprite(d);
}

void RenderModule::drawTiles(TilemapRenderer& t) {
  // Runs once per component: later changes to cells, pictures or the grid size do not reach
  // drawCells_. The stored group offsets also point into `animations`, so that vector must keep
  // its layout afterwards.
  if (!t.built_) {
    // Resolve the picture table once and flip the rows: the draw wants row 0 at the top.
    t.ids_.clear();
    t.ids_.reserve(t.pictures.size());
    for (const auto& p : t.pictures) t.ids_.push_back(picture(p));
    // Where each picture's animation group starts in `animations` (-1: not animated).
    std::vector<int> groupOf(t.pictures.size(), -1);
    // Steps from group to group: {5, 2, 5, 100, 6, 200} is one group for picture 5 with two
    // frames, and the next would start at 0 + 2 + 2 * 2 = 6.
    for (size_t at = 0; at + 1 < t.animations.size();) {
      int index = t.animations[at], frames = t.animations[at + 1];
      // A negative count or a group running past the end stops the walk; groups found before it
      // still count.
      if (frames < 0 || at + 2 + 2 * static_cast<size_t>(frames) > t.animations.size()) break;
      if (index >= 0 && static_cast<size_t>(index) < groupOf.size() && frames > 0)
        groupOf[index] = static_cast<int>(at);
      at += 2 + 2 * static_cast<size_t>(frames);
    }
    t.animatedCells_.clear();
    // 0 marks an empty cell, so whatever the loop below skips stays blank, including cells missing
    // from a short `cells`.
    t.drawCells_.assign(static_cast<size_t>(std::max(0, t.width * t.height)), 0);
    for (int row = 0; row < t.height; ++row)
      for (int col = 0; col < t.width; ++col) {
        size_t src = static_cast<size_t>(row) * t.width + col;
        if (src >= t.cells.size()) continue;
        int cell = t.cells[src];
        // Has to precede the bit tests, because -1 has all the flip bits set.
        if (cell < 0) continue;
        // The low 28 bits are the table index and the flips start at bit 28, so 0x10000003 is
        // picture 3 with kFlipX.
        int index = cell & 0x0fffffff;
        if (index >= static_cast<int>(t.ids_.size())) continue;
        std::uint32_t flags = 0;
        if (cell & TilemapRenderer::kFlipX) flags |= kTileFlipX;
        if (cell & TilemapRenderer::kFlipY) flags |= kTileFlipY;
        if (cell & TilemapRenderer::kFlipDiagonal) flags |= kTileFlipDiagonal;
        // In a grid 4 wide and 3 high, the bottom row's column 1 goes to (3 - 1 - 0) * 4 + 1 = 9,
        // in the last row.
        const size_t at = static_cast<size_t>(t.height - 1 - row) * t.width + col;
        t.drawCells_[at] = t.ids_[index] | flags;
        if (groupOf[index] >= 0)
          t.animatedCells_.push_back({static_cast<std::uint32_t>(at), flags, static_cast<std::uint32_t>(groupOf[index])});
      }
    t.built_ = true;
  }
  if (t.drawCells_.empty()) return;
  if (!t.animatedCells_.empty()) {
    // Whole milliseconds of game time: the frame shown is the one the editor would show then.
    const auto now = static_cast<long long>(Time::time() * 1000.0);
    for (const TilemapRenderer::AnimatedCell& a : t.animatedCells_) {
      const int* group = t.animations.data() + a.group;
      const int frames = group[1];
      long long total = 0;
      for (int f = 0; f < frames; ++f) total += std::max(0, group[3 + 2 * f]);
      // The first frame stands in when the durations add up to 0, which also avoids the modulo by
      // zero.
      int shown = group[2];
      if (total > 0) {
        // With frames of 100 and 200 ms at 450 ms, into is 150; less 100 leaves 50, less 200 goes
        // negative, so the second frame is shown.
        long long into = now % total;
        for (int f = 0; f < frames; ++f) {
          into -= std::max(0, group[3 + 2 * f]);
          if (into < 0) {
            shown = group[2 + 2 * f];
            break;
          }
        }
      }
      PictureId id = shown >= 0 && static_cast<size_t>(shown) < t.ids_.size() ? t.ids_[shown] : kNoPicture;
      t.drawCells_[a.cell] = id == kNoPicture ? 0 : (id | a.flags);
    }
  }
  Vec3 p = t.transform().position();
  Vec2 shift = parallaxShift(t.parallax, t.parallaxOrigin, Vec2(camera_.position));
  TileLayerDraw d;
  d.cells = t.drawCells_.data();
  d.columns = t.width;
  d.rows = t.height;
  // The object sits at the map's bottom-left corner while the draw starts at the top, so the full
  // height is added: 3 rows of 2 units add 6.
  d.origin = {p.x + shift.x, p.y + shift.y + t.height * t.tileSize.y};
  d.tileSize = t.tileSize;
  d.tint = t.color;
  d.sortingLayer = sortingLayerIndex(t.sortingLayer);
  d.order = t.sortingOrder;
  world_.tiles(d);
}

void RenderModule::drawImageLayer(ImageLayerRenderer& l) {
  if (l.resolvedFor_ != l.image) {
    l.pictureId_ = picture(l.image);
    l.resolvedFor_.assign(l.image);
    // Forces the new picture to be measured below.
    l.worldSize_ = {};
  }
  if (l.pictureId_ == kNoPicture || !renderer_ || l.pixelsPerUnit <= 0) return;
  if (l.worldSize_.x <= 0) l.worldSize_ = renderer_->pictures().naturalSize(l.pictureId_) / l.pixelsPerUnit;
  const Vec2 size = l.worldSize_;
  // Also protects the divisions by size further down.
  if (size.x <= 0 || size.y <= 0) return;
  Vec3 p = l.transform().position();
  Vec2 shift = parallaxShift(l.parallax, l.parallaxOrigin, Vec2(camera_.position));
  Vec2 topLeft{p.x + shift.x, p.y + shift.y};
  // Repeated copies cover the view, lined up with the placed one.
  Rect view = resolvedCamera().worldBounds();
  int col0 = 0, col1 = 1, row0 = 0, row1 = 1;  // copies right of / below the placed one
  if (l.repeatX) {
    // With the view from -10 to 10, the picture placed at 3 and 4 wide, col0 is floor(-13 / 4) =
    // -4 and col1 is ceil(7 / 4) = 2. Copies -4 to 1 then span -13 to 11.
    col0 = static_cast<int>(std::floor((view.x - topLeft.x) / size.x));
    col1 = static_cast<int>(std::ceil((view.x + view.w - topLeft.x) / size.x));
  }
  if (l.repeatY) {
    // Rows count downwards while y points up, so the first row comes from the view's top edge and
    // the last from its bottom.
    row0 = static_cast<int>(std::floor((topLeft.y - (view.y + view.h)) / size.y));
    row1 = static_cast<int>(std::ceil((topLeft.y - view.y) / size.y));
  }
  // Above the limit the whole layer is left out, not cut short. The product is taken in 64 bits so
  // it cannot overflow an int.
  if (static_cast<long long>(col1 - col0) * (row1 - row0) > ImageLayerRenderer::kMaxCopies) return;
  SpriteDraw d;
  d.picture = l.pictureId_;
  d.size = size;
  // Top-left pivot, to match the corner computed above.
  d.pivot = {0, 1};
  d.tint = l.color;
  d.sortingLayer = sortingLayerIndex(l.sortingLayer);
  d.order = l.sortingOrder;
  for (int row = row0; row < row1; ++row)
    for (int col = col0; col < col1; ++col) {
      d.transform = Affine2::trs({topLeft.x + col * size.x, topLeft.y - row * size.y});
      world_.sprite(d);
    }
}

void RenderModule::drawLine(LineRenderer& l) {
  if (l.positions.size() < 2) return;
  // One buffer serves all lines, and clearing it keeps its capacity.
  linePoints_.clear();
  for (const Vec3& p : l.positions)
    linePoints_.push_back(l.useWorldSpace ? Vec2(p) : Vec2(l.transform().transformPoint(p)));
  LineDraw d;
  d.width = l.width;
  d.color = l.color;
  d.sortingLayer = sortingLayerIndex(l.sortingLayer);
  d.order = l.sortingOrder;
  world_.line(linePoints_, d);
}

void RenderModule::render() {
  updateCamera();
  // Effects advance with real time so a shake keeps moving while the game is paused.
  for (size_t i = 0; i < effects_.shakeCount; ++i) effects_.shakes[i].time += Time::unscaledDeltaTime();
  if (!renderer_) {
    overlay_.clear();
    return;
  }
  world_.clear();
  for (TilemapRenderer* t : tiles_) drawTiles(*t);
  for (ImageLayerRenderer* i : images_) drawImageLayer(*i);
  // A margin of a unit: what the camera shake or a rounding may bring in.
  Rect view = resolvedCamera().worldBounds();
  view = {view.x - 1, view.y - 1, view.w + 2, view.h + 2};
  ++renders_;
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    SpriteRest& rest = rests_[i];
    // At rest far away: left out without a look, but for its turn to be looked at again. The
    // margin is a unit wider than a look's, for what it could move before its turn.
    if (rest.still >= kRestLooks && rest.reach >= 0 && (i + renders_) % kRecheckFrames != 0 &&
        beyond(rest.at, rest.reach * 1.5f + 2, view))
      continue;
    drawSprite(*sprites_[i], view, rest);
    rest.reach = sprites_[i]->reach_;
  }
  for (LineRenderer* l : lines_) drawLine(*l);
  for (ParticleSystem* p : particles_)
    if (p->emitter_) p->emitter_->submit(world_);
  const Vec2 out = renderer_->outputSize();
  for (auto& paint : painters_) paint(overlay_, out);
  renderer_->render(camera_, world_, &overlay_, effects_);
  overlay_.clear();
}

}  // namespace host

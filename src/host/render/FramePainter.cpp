#include "host/render/FramePainter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/core/Log.h"
#include "host/render/PixelBlend.h"

namespace host {
namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }
SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

void setTint(SDL_Texture* t, Color c) {
  SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(t, channel(c.a));
}

// Opaque pictures drawn opaque are copied without blending (much faster on the software renderer).
void setTint(const PictureCache::Texture& t, Color c) {
  setTint(t.texture, t.tintBaked ? Color::white() : c);
  SDL_SetTextureBlendMode(t.texture, t.opaque && (t.tintBaked || channel(c.a) == 255) ? SDL_BLENDMODE_NONE
                                                                                      : SDL_BLENDMODE_BLEND);
}

// Drawn as it is: no colour or alpha for the renderer to apply while copying.
bool unmodulated(const PictureCache::Texture& t, Color c) {
  return t.tintBaked || (channel(c.r) == 255 && channel(c.g) == 255 && channel(c.b) == 255 && channel(c.a) == 255);
}

// Texture coordinate of picture coordinate u (0..1 across the picture) in a padded texture.
float paddedU(const PictureCache::Texture& t, float u) {
  return (static_cast<float>(t.pad) + u * static_cast<float>(t.width)) / static_cast<float>(t.width + t.pad);
}

bool axisAligned(const Affine2& g) {
  return std::fabs(g.b) <= 1e-4f * std::fabs(g.a) && std::fabs(g.c) <= 1e-4f * std::fabs(g.d);
}

int roundPx(float v) { return static_cast<int>(std::lround(v)); }

// A mirrored / rotated tile as the renderer's flip-then-rotate: the level editor's flags mean
// "swap x and y, then mirror x, then mirror y".
struct TileOrientation {
  double angle;
  SDL_RendererFlip flip;
};
TileOrientation tileOrientation(std::uint32_t cell) {
  bool h = cell & kTileFlipX, v = cell & kTileFlipY, d = cell & kTileFlipDiagonal;
  if (!d) {
    int f = (h ? SDL_FLIP_HORIZONTAL : 0) | (v ? SDL_FLIP_VERTICAL : 0);
    return {0.0, static_cast<SDL_RendererFlip>(f)};
  }
  if (h && v) return {90.0, SDL_FLIP_HORIZONTAL};
  if (h) return {90.0, SDL_FLIP_NONE};
  if (v) return {270.0, SDL_FLIP_NONE};
  return {270.0, SDL_FLIP_HORIZONTAL};
}

}  // namespace

FramePainter::FramePainter(SDL_Renderer* renderer, PictureCache& pictures, std::string fontPath,
                           SDL_Surface* frame)
    : renderer_(renderer), pictures_(pictures), text_(std::move(fontPath)), frameSurface_(frame) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) softwareRenderer_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // A GPU converts on upload; only the software renderer copies into the frame's own pixels.
  frameFormat_ = SDL_PIXELFORMAT_ARGB8888;
  if (softwareRenderer_)
    if (SDL_Surface* s = directFrame()) frameFormat_ = s->format->format;
  pictures_.attach(renderer_, frameFormat_);
  text_.attach(renderer_);
  vertices_.reserve(4096);
  indices_.reserve(6144);
  visibleRows_.reserve(4096);
}

FramePainter::~FramePainter() {
  if (frame_) SDL_DestroyTexture(frame_);
  for (SolidStrip& s : strips_)
    if (s.texture) SDL_DestroyTexture(s.texture);
  for (PanelTexture& p : panels_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  text_.attach(nullptr);
  if (pictures_.renderer() == renderer_) pictures_.attach(nullptr);
}

Vec2 FramePainter::outputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

FramePainter::SpaceMap FramePainter::mapFor(Space space) const {
  if (space == Space::Screen) return {Affine2{}, 1.0f};
  float ppu = camera_.pixelsPerUnit();
  const Rect& vp = camera_.viewport;
  // y flips: world up is screen down.
  return {Affine2{ppu, 0, 0, -ppu, vp.x + vp.w * 0.5f - camera_.position.x * ppu,
                  vp.y + vp.h * 0.5f + camera_.position.y * ppu},
          ppu};
}

void FramePainter::paint(const Camera2D& camera, const DrawList& world, const DrawList* overlay,
                         const ScreenEffects& effects) {
  stats_ = {};
  ++paintCount_;
  SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
  camera_ = camera.resolved({static_cast<float>(outW_), static_cast<float>(outH_)});
  pictures_.attach(renderer_, frameFormat_);
  pictures_.beginFrame();

  bool shaking = effects.shaking() && prepareFrameTexture();
  SDL_SetRenderTarget(renderer_, shaking ? frame_ : nullptr);
  // While a shake runs the level is drawn into a texture, whose pixels only the renderer reaches.
  SDL_Surface* output = softwareRenderer_ ? directFrame() : nullptr;
  direct_ = shaking ? nullptr : output;
  clipX0_ = clipY0_ = 0;
  clipX1_ = outW_;
  clipY1_ = outH_;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  const Rect& vp = camera_.viewport;
  bool partial = vp.x > 0 || vp.y > 0 || vp.w < static_cast<float>(outW_) || vp.h < static_cast<float>(outH_);
  // Rows that a backdrop fill will cover anyway are neither cleared nor drawn before it.
  const int clearRows = partial ? outH_ : findOcclusion(world);
  clearTo(camera_.background, clearRows);
  if (partial) {
    SDL_Rect clip{roundPx(vp.x), roundPx(vp.y), roundPx(vp.w), roundPx(vp.h)};
    SDL_RenderSetClipRect(renderer_, &clip);
    clipX0_ = std::max(0, clip.x);
    clipY0_ = std::max(0, clip.y);
    clipX1_ = std::min(outW_, clip.x + clip.w);
    clipY1_ = std::min(outH_, clip.y + clip.h);
  }
  drawList(world, partial ? nullptr : visibleRows_.data());
  if (partial) SDL_RenderSetClipRect(renderer_, nullptr);
  clipX0_ = clipY0_ = 0;
  clipX1_ = outW_;
  clipY1_ = outH_;

  if (shaking) applyShake(effects, camera_.background);
  direct_ = output;
  fill(effects.blackCover);
  if (overlay) drawList(*overlay);
  fill(effects.fade);
}

bool FramePainter::prepareFrameTexture() {
  if (!SDL_RenderTargetSupported(renderer_)) return false;  // the frame then shows unshaken
  if (frame_ && frameW_ == outW_ && frameH_ == outH_) return true;
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = SDL_CreateTexture(renderer_, frameFormat_, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
  frameW_ = outW_;
  frameH_ = outH_;
  if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  return frame_ != nullptr;
}

void FramePainter::applyShake(const ScreenEffects& effects, Color background) {
  SDL_SetRenderTarget(renderer_, nullptr);
  clearTo(background);
  auto w = static_cast<float>(outW_), h = static_cast<float>(outH_);
  for (int y = 0; y < outH_; y += kShakeStripPixels) {
    int rows = std::min(kShakeStripPixels, outH_ - y);
    int shift = roundPx(effects.rowOffset(static_cast<float>(y) + rows * 0.5f, w, h));
    SDL_Rect src{0, y, outW_, rows};
    SDL_Rect dst{shift, y, outW_, rows};
    SDL_RenderCopy(renderer_, frame_, &src, &dst);
  }
}

void FramePainter::fill(Color c) {
  if (c.a <= 0) return;
  SDL_Color s = toSdl(c);
  if (s.a == 255) {
    fillOpaque({0, 0, outW_, outH_}, s);
    return;
  }
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_RenderFillRect(renderer_, nullptr);
}

void FramePainter::clearTo(Color c, int rows) {
  SDL_Color s = toSdl(c);
  if (softwareRenderer_) {
    fillOpaque({0, 0, outW_, std::min(rows, outH_)}, s);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void FramePainter::fillOpaque(SDL_Rect r, SDL_Color c) {
  c.a = 255;
  SDL_Rect out{0, 0, outW_, outH_};
  if (!SDL_IntersectRect(&r, &out, &r)) return;
  SDL_Texture* strip = softwareRenderer_ ? solidStrip((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b) : nullptr;
  if (!strip) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  for (int y = r.y; y < r.y + r.h; y += kStripRows) {
    const int rows = std::min(kStripRows, r.y + r.h - y);
    SDL_Rect src{PictureCache::kTexturePad, 0, r.w, rows};
    SDL_Rect dst{r.x, y, r.w, rows};
    SDL_RenderCopy(renderer_, strip, &src, &dst);
  }
}

SDL_Texture* FramePainter::solidStrip(std::uint32_t rgb) {
  const int width = outW_ + PictureCache::kTexturePad;
  SolidStrip* oldest = &strips_[0];
  for (SolidStrip& s : strips_) {
    if (s.texture && s.rgb == rgb && s.width >= width) {
      s.lastUse = paintCount_;
      return s.texture;
    }
    if (!s.texture || (oldest->texture && s.lastUse < oldest->lastUse)) oldest = &s;
  }
  // Made once per colour (and output width): the sky, the backdrop fills and the interface bars
  // keep their colours from frame to frame.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, kStripRows, 32, frameFormat_);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  // In the frame's own format, so that its rows are copied as memory.
  SDL_Texture* t = SDL_CreateTexture(renderer_, frameFormat_, SDL_TEXTUREACCESS_STATIC, width, kStripRows);
  if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) != 0) {
    SDL_DestroyTexture(t);
    t = nullptr;
  }
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  if (oldest->texture) SDL_DestroyTexture(oldest->texture);
  *oldest = {t, width, rgb, paintCount_};
  return t;
}

// An opaque fill across the whole width of the output down to its bottom edge (a backdrop's fill
// below its hills) hides everything drawn before it in its rows. For each command of the list,
// visibleRows_ gets the rows above the highest such fill still to come; the clear and the commands
// before a fill are clipped to them. Only the software renderer gains (a GPU fills for free), and
// the test is conservative by a pixel on every side, so a rounding never uncovers a row.
int FramePainter::findOcclusion(const DrawList& list) {
  std::span<const DrawList::Command> commands = list.sorted();
  visibleRows_.resize(commands.size());
  int rows = outH_;
  for (std::size_t i = commands.size(); i-- > 0;) {
    visibleRows_[i] = rows;
    if (!softwareRenderer_) continue;
    const DrawList::Command& c = commands[i];
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (c.kind == DrawList::Kind::Sprite) {
      const SpriteDraw& s = list.spriteAt(c.index);
      if (channel(s.tint.a) != 255 || s.fill != Fill::None || s.material != Material::Normal ||
          !pictures_.solid(s.picture))
        continue;
      SpaceMap map = mapFor(s.space);
      Affine2 local = s.space == Space::World
                          ? Affine2{s.size.x, 0, 0, -s.size.y, -s.pivot.x * s.size.x, (1 - s.pivot.y) * s.size.y}
                          : Affine2{s.size.x, 0, 0, s.size.y, -s.pivot.x * s.size.x, -s.pivot.y * s.size.y};
      Affine2 g = map.toPixels * s.transform * local;
      if (!axisAligned(g)) continue;
      Vec2 centre = g.apply({0.5f, 0.5f});
      const float hw = std::fabs(g.a) * 0.5f, hh = std::fabs(g.d) * 0.5f;
      x0 = centre.x - hw, x1 = centre.x + hw, y0 = centre.y - hh, y1 = centre.y + hh;
    } else if (c.kind == DrawList::Kind::Rect) {
      const RectDraw& r = list.rectAt(c.index);
      if (!r.filled || channel(r.color.a) != 255) continue;
      const SDL_Rect box = pixelRect(r);
      x0 = static_cast<float>(box.x), x1 = static_cast<float>(box.x + box.w);
      y0 = static_cast<float>(box.y), y1 = static_cast<float>(box.y + box.h);
    } else {
      continue;
    }
    if (x0 <= -1 && x1 >= static_cast<float>(outW_ + 1) && y1 >= static_cast<float>(outH_ + 1) && y0 < rows - 1)
      rows = std::max(0, static_cast<int>(std::ceil(y0)) + 1);
  }
  return rows;
}

void FramePainter::drawList(const DrawList& list, const int* visibleRows) {
  int clippedTo = outH_;
  std::size_t i = 0;
  for (const DrawList::Command& c : list.sorted()) {
    ++stats_.commands;
    if (visibleRows && visibleRows[i] != clippedTo) {
      clippedTo = visibleRows[i];
      SDL_Rect clip{0, 0, outW_, clippedTo};
      SDL_RenderSetClipRect(renderer_, clippedTo < outH_ ? &clip : nullptr);
      clipY1_ = clippedTo;  // visible rows are given only for a list drawn over the whole output
    }
    ++i;
    switch (c.kind) {
      case DrawList::Kind::Sprite: drawSprite(list.spriteAt(c.index)); break;
      case DrawList::Kind::Line: drawLine(list, list.lineAt(c.index)); break;
      case DrawList::Kind::Tiles: drawTiles(list.tilesAt(c.index)); break;
      case DrawList::Kind::Rect: drawRect(list.rectAt(c.index)); break;
      case DrawList::Kind::Text: drawText(list, list.textAt(c.index)); break;
      case DrawList::Kind::Particles: drawParticles(list, list.particlesAt(c.index)); break;
    }
  }
  if (clippedTo != outH_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipY1_ = outH_;
  }
}

// Sprites go through one affine map G from texture coordinates (s right, t down, 0..1 over the
// picture) to output pixels, so world and screen space, pivots, mirroring and rotation all end up
// as the same copy call.
void FramePainter::drawSprite(const SpriteDraw& s) {
  if (s.tint.a <= 0 || (s.fill != Fill::None && s.fillAmount <= 0)) return;
  SpaceMap map = mapFor(s.space);
  Affine2 local = s.space == Space::World
                      ? Affine2{s.size.x, 0, 0, -s.size.y, -s.pivot.x * s.size.x, (1 - s.pivot.y) * s.size.y}
                      : Affine2{s.size.x, 0, 0, s.size.y, -s.pivot.x * s.size.x, -s.pivot.y * s.size.y};
  Affine2 g = map.toPixels * s.transform * local;

  // Off screen?
  Vec2 p0 = g.apply({0, 0}), p1 = g.apply({1, 0}), p2 = g.apply({0, 1}), p3 = g.apply({1, 1});
  float minX = std::min({p0.x, p1.x, p2.x, p3.x}), maxX = std::max({p0.x, p1.x, p2.x, p3.x});
  float minY = std::min({p0.y, p1.y, p2.y, p3.y}), maxY = std::max({p0.y, p1.y, p2.y, p3.y});
  if (maxX < 0 || maxY < 0 || minX > static_cast<float>(outW_) || minY > static_cast<float>(outH_)) {
    ++stats_.culled;
    return;
  }

  float pixelW = std::hypot(g.a, g.b), pixelH = std::hypot(g.c, g.d);
  if (pixelW < 0.01f || pixelH < 0.01f) return;
  PictureCache::Request request{s.material};
  if (softwareRenderer_) {
    request.mirrored = g.a < 0 && axisAligned(g) && s.fill != Fill::Radial;
    // A radial fill colours its vertices instead: a baked colour would be applied twice.
    if (s.fill != Fill::Radial) request.bakeTint = s.tint;
  }
  PictureCache::Texture tex = pictures_.texture(s.picture, pixelW, pixelH, request);
  if (!tex.texture) return;
  Color tint = tex.placeholder ? Color{1, 1, 1, s.tint.a} : s.tint;
  setTint(tex, tint);
  ++stats_.drawn;

  if (tex.solid) tex.colour = {tex.colour.r * tint.r, tex.colour.g * tint.g, tex.colour.b * tint.b, tint.a};
  float amount = clamp01(s.fillAmount);
  switch (s.fill) {
    case Fill::None: copyPart(tex, tint, g, 0, 1, 0, 1); break;
    case Fill::Horizontal: copyPart(tex, tint, g, 0, amount, 0, 1); break;
    case Fill::Vertical: copyPart(tex, tint, g, 0, 1, 1 - amount, 1); break;
    case Fill::Radial:
      if (amount >= 1) copyPart(tex, tint, g, 0, 1, 0, 1);
      else drawRadial(tex, g, amount, tint);
      break;
  }
}

// A large see-through picture copied as it is: its opaque pieces unblended, its see-through
// pieces blended, its empty parts not at all. The same pixels as one blended copy.
SDL_Surface* FramePainter::directFrame() {
  SDL_Surface* s = frameSurface_;
  if (!s)
    if (SDL_Window* w = SDL_RenderGetWindow(renderer_)) s = SDL_GetWindowSurface(w);
  if (!s || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4 || s->format->Rmask != 0xFF0000u ||
      s->format->Gmask != 0xFF00u || s->format->Bmask != 0xFFu)
    return nullptr;
  return s;
}

const std::uint8_t* FramePainter::lockPixels(SDL_Texture* texture, int& pitch) {
  int access = 0;
  if (!direct_ || !texture || SDL_QueryTexture(texture, nullptr, &access, nullptr, nullptr) != 0 ||
      access != SDL_TEXTUREACCESS_STREAMING)
    return nullptr;
  // The software renderer hands out the texture's own pixels, not a copy.
  void* pixels = nullptr;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return nullptr;
  return static_cast<const std::uint8_t*>(pixels);
}

void FramePainter::putPixels(const SDL_Rect& to, const std::uint8_t* pixels, int pitch, bool opaque) {
  const int x0 = std::max(to.x, clipX0_), x1 = std::min(to.x + to.w, clipX1_);
  const int y0 = std::max(to.y, clipY0_), y1 = std::min(to.y + to.h, clipY1_);
  if (x0 >= x1 || y0 >= y1) return;
  SDL_RenderFlush(renderer_);  // what the renderer holds back goes under this
  auto* base = static_cast<std::uint8_t*>(direct_->pixels);
  for (int y = y0; y < y1; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * direct_->pitch) + x0;
    const auto* in = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y - to.y) * pitch) +
                     (x0 - to.x);
    if (opaque) std::memcpy(out, in, static_cast<std::size_t>(x1 - x0) * 4);
    else blendRow(out, in, x1 - x0);
  }
}

bool FramePainter::blendCopy(const PictureCache::Texture& tex, const SDL_Rect& src, const SDL_Rect& dst) {
  if (tex.opaque || dst.w != src.w || dst.h != src.h) return false;  // opaque: the renderer copies rows
  int pitch = 0;
  const std::uint8_t* pixels = lockPixels(tex.texture, pitch);
  if (!pixels) return false;
  putPixels(dst, pixels + static_cast<std::ptrdiff_t>(src.y) * pitch + static_cast<std::ptrdiff_t>(src.x) * 4, pitch,
            false);
  SDL_UnlockTexture(tex.texture);
  return true;
}

void FramePainter::blendColour(const SDL_Rect& to, std::uint32_t rgb, int alpha) {
  const int x0 = std::max(to.x, clipX0_), x1 = std::min(to.x + to.w, clipX1_);
  const int y0 = std::max(to.y, clipY0_), y1 = std::min(to.y + to.h, clipY1_);
  if (x0 >= x1 || y0 >= y1) return;
  SDL_RenderFlush(renderer_);
  auto* base = static_cast<std::uint8_t*>(direct_->pixels);
  for (int y = y0; y < y1; ++y)
    blendColourRow(reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * direct_->pitch) + x0, rgb,
                   alpha, x1 - x0);
}

void FramePainter::copyPieces(const PictureCache::Texture& tex, const SDL_Rect& dst) {
  int pitch = 0;
  if (const std::uint8_t* pixels = lockPixels(tex.texture, pitch)) {
    for (const PictureCache::Piece& p : tex.pieces)
      putPixels({dst.x + p.x, dst.y + p.y, p.w, p.h},
                pixels + static_cast<std::ptrdiff_t>(p.y) * pitch + static_cast<std::ptrdiff_t>(tex.pad + p.x) * 4,
                pitch, p.opaque);
    SDL_UnlockTexture(tex.texture);
    return;
  }
  for (const PictureCache::Piece& p : tex.pieces) {
    SDL_Rect to{dst.x + p.x, dst.y + p.y, p.w, p.h};
    if (to.x >= outW_ || to.y >= outH_ || to.x + to.w <= 0 || to.y + to.h <= 0) continue;
    SDL_Rect from{tex.pad + p.x, p.y, p.w, p.h};
    SDL_SetTextureBlendMode(tex.texture, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, tex.texture, &from, &to);
  }
  SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
}

// Copies the part s0..s1 x t0..t1 of the picture (texture coordinates, 0..1).
void FramePainter::copyPart(const PictureCache::Texture& tex, Color tint, Affine2 g, float s0, float s1, float t0,
                            float t1) {
  if (tex.mirrored) {
    // The texture holds the picture mirrored: picture s is texture 1 - s.
    g = g * Affine2{-1, 0, 0, 1, 1, 0};
    float m0 = 1 - s1, m1 = 1 - s0;
    s0 = m0;
    s1 = m1;
  }
  auto texW = static_cast<float>(tex.width), texH = static_cast<float>(tex.height);
  SDL_Rect src{roundPx(s0 * texW), roundPx(t0 * texH), 0, 0};
  src.w = roundPx(s1 * texW) - src.x;
  src.h = roundPx(t1 * texH) - src.y;
  if (src.w <= 0 || src.h <= 0) return;
  const bool whole = src.w == tex.width && src.h == tex.height;
  src.x += tex.pad;
  Vec2 sAxis{g.a * (s1 - s0), g.b * (s1 - s0)};
  Vec2 tAxis{g.c * (t1 - t0), g.d * (t1 - t0)};
  Vec2 centre = g.apply({(s0 + s1) * 0.5f, (t0 + t1) * 0.5f});

  if (axisAligned(g)) {
    // Whole pixels, edges rounded: neighbours meet without seams and a picture drawn at the size
    // it was rasterised at is copied without scaling.
    float hw = std::fabs(sAxis.x) * 0.5f, hh = std::fabs(tAxis.y) * 0.5f;
    int x0 = roundPx(centre.x - hw), x1 = roundPx(centre.x + hw);
    int y0 = roundPx(centre.y - hh), y1 = roundPx(centre.y + hh);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    // Rounding the two edges may give a pixel more or less than the raster: copy the raster as it
    // is rather than rescale every pixel of it for that pixel.
    if (std::abs(dst.w - src.w) <= 1 && std::abs(dst.h - src.h) <= 1) {
      dst.w = src.w;
      dst.h = src.h;
    }
    if (tex.solid) {
      // One colour: a filled rectangle, however large (no picture of that size is kept).
      SDL_Color c = toSdl(tex.colour);
      SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
      if (c.a == 255) {
        fillOpaque(area, c);
        return;
      }
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(renderer_, &area);
      return;
    }
    int flip = (sAxis.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (tAxis.y < 0 ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0 && whole && !tex.pieces.empty() && dst.w == src.w && dst.h == src.h && unmodulated(tex, tint)) {
      copyPieces(tex, dst);
      return;
    }
    if (flip == 0 && unmodulated(tex, tint) && blendCopy(tex, src, dst)) return;
    if (flip == 0) SDL_RenderCopy(renderer_, tex.texture, &src, &dst);
    else SDL_RenderCopyEx(renderer_, tex.texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  // Rotated: the renderer turns an upright rectangle about its centre; mirroring that is left
  // after the rotation becomes a vertical flip.
  float w = sAxis.length();
  float h = Vec2::cross(sAxis, tAxis) / w;
  double angle = std::atan2(sAxis.y, sAxis.x) * kRad2Deg;
  SDL_FRect dst{centre.x - w * 0.5f, centre.y - std::fabs(h) * 0.5f, w, std::fabs(h)};
  if (const double quarter = std::round(angle / 90.0) * 90.0; std::fabs(angle - quarter) < 1e-3) {
    // A quarter turn lands on whole pixels: drop the float noise of the turn, which the software
    // renderer would truncate into a pixel's shift.
    angle = quarter;
    dst = {std::round(dst.x), std::round(dst.y), std::round(dst.w), std::round(dst.h)};
  }
  // The software renderer's smooth rotation darkens the right and bottom edges; sharp is cleaner.
  SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(tex.texture, &scaleMode);
  if (softwareRenderer_) SDL_SetTextureScaleMode(tex.texture, SDL_ScaleModeNearest);
  SDL_RenderCopyExF(renderer_, tex.texture, &src, &dst, angle, nullptr, h < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  if (softwareRenderer_) SDL_SetTextureScaleMode(tex.texture, scaleMode);
}

void FramePainter::drawRadial(const PictureCache::Texture& picture, const Affine2& g, float amount, Color tint) {
  SDL_Texture* tex = picture.texture;
  // A fan from the centre, clockwise from the top edge, following the picture's border.
  vertices_.clear();
  indices_.clear();
  SDL_Color col = toSdl(tint);
  auto vertex = [&](float u, float v) {
    Vec2 p = g.apply({u, v});
    vertices_.push_back({{p.x, p.y}, col, {paddedU(picture, u), v}});
  };
  auto border = [](float degrees) {
    float a = degrees * kDeg2Rad;
    float dx = std::sin(a), dy = -std::cos(a);
    float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return Vec2{0.5f + dx * k, 0.5f + dy * k};
  };
  vertex(0.5f, 0.5f);
  float end = amount * 360.0f;
  Vec2 b = border(0);
  vertex(b.x, b.y);
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    if (corner >= end) break;
    b = border(corner);
    vertex(b.x, b.y);
  }
  b = border(end);
  vertex(b.x, b.y);
  for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) {
    indices_.push_back(0);
    indices_.push_back(i);
    indices_.push_back(i + 1);
  }
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void FramePainter::drawTiles(const TileLayerDraw& t) {
  if (t.tint.a <= 0 || t.tileSize.x <= 0 || t.tileSize.y <= 0) return;
  Rect view = camera_.worldBounds();
  int col0 = std::max(0, static_cast<int>(std::floor((view.x - t.origin.x) / t.tileSize.x)));
  int col1 = std::min(t.columns, static_cast<int>(std::ceil((view.x + view.w - t.origin.x) / t.tileSize.x)));
  int row0 = std::max(0, static_cast<int>(std::floor((t.origin.y - (view.y + view.h)) / t.tileSize.y)));
  int row1 = std::min(t.rows, static_cast<int>(std::ceil((t.origin.y - view.y) / t.tileSize.y)));
  if (col0 >= col1 || row0 >= row1) return;

  SpaceMap map = mapFor(Space::World);
  float tilePxW = t.tileSize.x * map.unitPixels, tilePxH = t.tileSize.y * map.unitPixels;
  for (int row = row0; row < row1; ++row) {
    int y0 = roundPx(map.toPixels.apply({0, t.origin.y - static_cast<float>(row) * t.tileSize.y}).y);
    int y1 = roundPx(map.toPixels.apply({0, t.origin.y - static_cast<float>(row + 1) * t.tileSize.y}).y);
    const std::uint32_t* cells = t.cells + static_cast<std::size_t>(row) * static_cast<std::size_t>(t.columns);
    for (int col = col0; col < col1; ++col) {
      std::uint32_t cell = cells[col];
      PictureId id = cell & kTilePictureMask;
      if (id == kNoPicture) continue;
      int x0 = roundPx(map.toPixels.apply({t.origin.x + static_cast<float>(col) * t.tileSize.x, 0}).x);
      int x1 = roundPx(map.toPixels.apply({t.origin.x + static_cast<float>(col + 1) * t.tileSize.x, 0}).x);
      if (x1 <= x0 || y1 <= y0) continue;
      std::uint32_t flags = cell & ~kTilePictureMask;
      bool turned = (flags & kTileFlipDiagonal) != 0;
      PictureCache::Request request;
      if (softwareRenderer_) {
        request.mirrored = flags == kTileFlipX;
        request.bakeTint = t.tint;
      }
      PictureCache::Texture tex = turned ? pictures_.texture(id, tilePxH, tilePxW, request)
                                         : pictures_.texture(id, tilePxW, tilePxH, request);
      if (!tex.texture) continue;
      setTint(tex, t.tint);
      ++stats_.drawn;
      SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
      SDL_Rect src{tex.pad, 0, tex.width, tex.height};
      if (flags == 0 || (flags == kTileFlipX && tex.mirrored)) {
        if (!tex.pieces.empty() && dst.w == tex.width && dst.h == tex.height && unmodulated(tex, t.tint))
          copyPieces(tex, dst);
        else if (!unmodulated(tex, t.tint) || !blendCopy(tex, src, dst))
          SDL_RenderCopy(renderer_, tex.texture, &src, &dst);
        continue;
      }
      TileOrientation o = tileOrientation(cell);
      if (turned) {
        // The renderer turns the rectangle about its centre: give it the cell's size before turning.
        int cx2 = x0 + x1, cy2 = y0 + y1;  // twice the centre, to stay in whole pixels
        dst = {(cx2 - dst.h) / 2, (cy2 - dst.w) / 2, dst.h, dst.w};
      }
      SDL_RenderCopyEx(renderer_, tex.texture, &src, &dst, o.angle, nullptr, o.flip);
    }
  }
}

void FramePainter::drawLine(const DrawList& list, const DrawList::Line& l) {
  std::span<const Vec2> points = list.pointsOf(l);
  SpaceMap map = mapFor(l.style.space);
  float half = std::max(0.5f, l.style.width * map.unitPixels * 0.5f);
  SDL_Color col = toSdl(l.style.color);
  if (col.a == 0) return;
  vertices_.clear();
  indices_.clear();
  std::size_t segments = l.style.closed ? points.size() : points.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    Vec2 a = map.toPixels.apply(points[i]);
    Vec2 b = map.toPixels.apply(points[(i + 1) % points.size()]);
    Vec2 dir = (b - a).normalized();
    if (dir == Vec2{}) continue;
    // Square caps half a width long cover the joints between segments.
    Vec2 along = dir * half, across{-dir.y * half, dir.x * half};
    a -= along;
    b += along;
    int base = static_cast<int>(vertices_.size());
    for (Vec2 p : {a + across, b + across, b - across, a - across})
      vertices_.push_back({{p.x, p.y}, col, {0, 0}});
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
  }
  if (indices_.empty()) return;
  ++stats_.drawn;
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

SDL_Rect FramePainter::pixelRect(const RectDraw& r) const {
  if (r.space == Space::World) {
    SpaceMap map = mapFor(Space::World);
    Vec2 a = map.toPixels.apply({r.rect.x, r.rect.y + r.rect.h});  // top-left on screen
    Vec2 b = map.toPixels.apply({r.rect.x + r.rect.w, r.rect.y});
    return {roundPx(a.x), roundPx(a.y), roundPx(b.x) - roundPx(a.x), roundPx(b.y) - roundPx(a.y)};
  }
  return {roundPx(r.rect.x), roundPx(r.rect.y), roundPx(r.rect.x + r.rect.w) - roundPx(r.rect.x),
          roundPx(r.rect.y + r.rect.h) - roundPx(r.rect.y)};
}

void FramePainter::drawRect(const RectDraw& r) {
  if (r.color.a <= 0) return;
  const SDL_Rect dst = pixelRect(r);
  if (dst.w <= 0 || dst.h <= 0) return;
  SDL_Color c = toSdl(r.color);
  ++stats_.drawn;
  if (r.filled && c.a == 255) {
    fillOpaque(dst, c);
    return;
  }
  constexpr int kPanelMinPixels = 2048;  // smaller ones are not worth a texture
  if (softwareRenderer_ && r.filled && c.a < 255 && dst.w * dst.h >= kPanelMinPixels) {
    const std::uint32_t rgb = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    if (direct_) {
      // As the renderer blends the panel's texture, several pixels at a time.
      blendColour(dst, rgb, c.a);
      return;
    }
    if (SDL_Texture* t = panelTexture(dst.w, dst.h, rgb)) {
      SDL_SetTextureAlphaMod(t, c.a);
      SDL_RenderCopy(renderer_, t, nullptr, &dst);
      return;
    }
  }
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  if (r.filled) SDL_RenderFillRect(renderer_, &dst);
  else SDL_RenderDrawRect(renderer_, &dst);
}

SDL_Texture* FramePainter::panelTexture(int w, int h, std::uint32_t rgb) {
  PanelTexture* oldest = &panels_[0];
  for (PanelTexture& p : panels_) {
    if (p.texture && p.w == w && p.h == h && p.rgb == rgb) {
      p.lastUse = paintCount_;
      return p.texture;
    }
    if (p.lastUse < oldest->lastUse || !p.texture) oldest = &p;
  }
  // Made once per panel size and colour: the interface keeps its panels from frame to frame.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, 0xFF000000u | rgb);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  if (oldest->texture) SDL_DestroyTexture(oldest->texture);
  *oldest = {t, w, h, rgb, paintCount_};
  return t;
}

void FramePainter::drawText(const DrawList& list, const DrawList::Text& t) {
  const TextDraw& s = t.style;
  if (s.color.a <= 0) return;
  SpaceMap map = mapFor(s.space);
  int px = roundPx(s.size * map.unitPixels);
  if (px < 1) return;
  TextCache::Texture tex = softwareRenderer_ ? text_.get(list.stringOf(t), px, s.align, s.color)
                                             : text_.get(list.stringOf(t), px, s.align);
  if (!tex.texture) return;
  Vec2 anchor = map.toPixels.apply(s.position);
  float x = anchor.x - (s.align == HAlign::Center ? tex.width * 0.5f : s.align == HAlign::Right ? tex.width : 0.0f);
  float y = anchor.y - (s.valign == VAlign::Middle ? tex.height * 0.5f : s.valign == VAlign::Bottom ? tex.height : 0.0f);
  SDL_Rect dst{roundPx(x), roundPx(y), tex.width, tex.height};
  if (dst.x > outW_ || dst.y > outH_ || dst.x + dst.w < 0 || dst.y + dst.h < 0) return;
  setTint(tex.texture, tex.tintBaked ? Color::white() : s.color);
  ++stats_.drawn;
  SDL_RenderCopy(renderer_, tex.texture, nullptr, &dst);
}

void FramePainter::drawParticles(const DrawList& list, const DrawList::Particles& p) {
  std::span<const ParticleQuad> quads = list.quadsOf(p);
  SpaceMap map = mapFor(p.style.space);
  // Corner offsets in the picture's frame: top-left first, matching texture coordinates.
  float up = p.style.space == Space::World ? 1.0f : -1.0f;
  SDL_Texture* tex = nullptr;
  float u0 = 0, u1 = 1;  // the picture's columns in its texture
  if (p.style.picture != kNoPicture) {
    float largest = 0;
    for (const ParticleQuad& q : quads) largest = std::max(largest, q.size);
    float px = largest * map.unitPixels;
    PictureCache::Texture picture = pictures_.texture(p.style.picture, px, px);
    tex = picture.texture;
    u0 = paddedU(picture, 0);
    u1 = paddedU(picture, 1);
    if (tex) {
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
  }
  vertices_.clear();
  indices_.clear();
  static constexpr float kCorner[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  const float kUv[4][2] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
  for (const ParticleQuad& q : quads) {
    if (q.color.a <= 0 || q.size <= 0) continue;
    SDL_Color col = toSdl(q.color);
    float r = q.rotation * kDeg2Rad, cs = std::cos(r) * q.size * 0.5f, sn = std::sin(r) * q.size * 0.5f;
    int base = static_cast<int>(vertices_.size());
    for (int k = 0; k < 4; ++k) {
      float lx = kCorner[k][0], ly = kCorner[k][1] * up;
      Vec2 pos = map.toPixels.apply({q.position.x + lx * cs - ly * sn, q.position.y + lx * sn + ly * cs});
      vertices_.push_back({{pos.x, pos.y}, col, {kUv[k][0], kUv[k][1]}});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    ++stats_.drawn;
  }
  if (indices_.empty()) return;
  SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

bool FramePainter::savePng(const std::string& path) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // Without alpha: the frame is opaque, and blending leaves the alpha channel slightly off at
  // soft edges, which would show as holes in a viewer.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  bool ok = s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0 &&
            IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::error("screenshot '" + path + "' could not be written (" + SDL_GetError() + ")");
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace host

#include "host/render/PictureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "host/core/Log.h"

namespace host {
namespace {

const std::string kNoPath;

bool endsWithSvg(std::string_view path) {
  if (path.size() < 4) return false;
  std::string_view ext = path.substr(path.size() - 4);
  return (ext[0] == '.') && std::tolower(ext[1]) == 's' && std::tolower(ext[2]) == 'v' &&
         std::tolower(ext[3]) == 'g';
}

// The number at the start of an attribute value; 0 when it is a percentage or missing.
float leadingNumber(std::string_view v) {
  std::string s(v.substr(0, std::min<std::size_t>(v.size(), 32)));
  char* end = nullptr;
  float f = std::strtof(s.c_str(), &end);
  if (end == s.c_str() || (end && *end == '%')) return 0;
  return f;
}

std::string_view attribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = 0; (at = tag.find(name, at)) != std::string_view::npos; at += name.size()) {
    bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
    std::size_t eq = at + name.size();
    while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
    if (!wordStart || eq >= tag.size() || tag[eq] != '=') continue;
    std::size_t q = eq + 1;
    while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
    if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) continue;
    std::size_t close = tag.find(tag[q], q + 1);
    if (close == std::string_view::npos) return {};
    return tag.substr(q + 1, close - q - 1);
  }
  return {};
}

// An SVG's document size from the root tag's width/height, else its viewBox. Reading the tag
// avoids rasterising a possibly large document just to learn its aspect ratio.
bool svgDocumentSize(const std::vector<unsigned char>& bytes, int& w, int& h) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::size_t open = text.find("<svg");
  if (open == std::string_view::npos) return false;
  std::size_t close = text.find('>', open);
  if (close == std::string_view::npos) return false;
  std::string_view tag = text.substr(open, close - open);
  float fw = leadingNumber(attribute(tag, "width")), fh = leadingNumber(attribute(tag, "height"));
  if (fw <= 0 || fh <= 0) {
    std::string box(attribute(tag, "viewBox"));
    for (char& c : box) if (c == ',') c = ' ';
    float x = 0, y = 0;
    char* p = box.data();
    char* end = nullptr;
    x = std::strtof(p, &end); p = end;
    y = std::strtof(p, &end); p = end;
    fw = std::strtof(p, &end); p = end;
    fh = std::strtof(p, &end);
    (void)x; (void)y;
  }
  if (!(fw > 0 && fh > 0 && fw < 1e6f && fh < 1e6f)) return false;
  w = std::max(1, static_cast<int>(std::lround(fw)));
  h = std::max(1, static_cast<int>(std::lround(fh)));
  return true;
}

}  // namespace

PictureCache::PictureCache(std::string assetsRoot) : root_(std::move(assetsRoot)) {
  pictures_.reserve(256);
  ids_.reserve(256);
}

PictureCache::~PictureCache() { dropTextures(); }

PictureId PictureCache::load(std::string_view path) {
  std::string key(path);
  if (auto it = ids_.find(key); it != ids_.end()) return it->second;
  Picture p;
  p.path = key;
  p.isSvg = endsWithSvg(path);
  pictures_.push_back(std::move(p));
  auto id = static_cast<PictureId>(pictures_.size());
  ids_.emplace(std::move(key), id);
  return id;
}

PictureCache::Picture* PictureCache::find(PictureId id) {
  return id >= 1 && id <= pictures_.size() ? &pictures_[id - 1] : nullptr;
}

const std::string& PictureCache::path(PictureId id) const {
  return id >= 1 && id <= pictures_.size() ? pictures_[id - 1].path : kNoPath;
}

bool PictureCache::broken(PictureId id) const {
  return id >= 1 && id <= pictures_.size() && pictures_[id - 1].broken;
}

void PictureCache::markBroken(Picture& p, std::string_view why) {
  if (p.broken) return;
  p.broken = true;
  p.bytes.clear();
  p.bytes.shrink_to_fit();
  p.naturalW = p.naturalH = 32;
  std::string line = "picture '" + p.path + "' " + std::string(why) + "; drawing a placeholder";
  Log::error(line);
}

bool PictureCache::readFile(Picture& p) {
  if (p.read) return !p.broken;
  p.read = true;
  std::string full = (!p.path.empty() && p.path[0] == '/') || root_.empty() ? p.path : root_ + "/" + p.path;
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    markBroken(p, "cannot be read (" + full + ")");
    return false;
  }
  p.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (p.bytes.empty()) {
    markBroken(p, "is empty (" + full + ")");
    return false;
  }
  if (!p.isSvg) {
    // Anything that is not an .svg goes through the image loader once, at its own size.
    return true;
  }
  std::string_view text(reinterpret_cast<const char*>(p.bytes.data()), p.bytes.size());
  if (text.find("<svg") == std::string_view::npos) {
    // Checked here: the rasteriser leaks a little on input that is not SVG at all.
    markBroken(p, "is not an SVG document (no <svg> element)");
    return false;
  }
  if (!svgDocumentSize(p.bytes, p.naturalW, p.naturalH)) {
    // No usable size in the root tag: let the rasteriser tell.
    SDL_Surface* s = decode(p, 0, 0);
    if (!s) return false;
    p.naturalW = s->w;
    p.naturalH = s->h;
    SDL_FreeSurface(s);
  }
  return true;
}

SDL_Surface* PictureCache::decode(Picture& p, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(p.bytes.data(), static_cast<int>(p.bytes.size()));
  if (!rw) return nullptr;
  ++rasterizations_;
  SDL_Surface* raw = p.isSvg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (!raw || raw->w <= 0 || raw->h <= 0) {
    if (raw) SDL_FreeSurface(raw);
    markBroken(p, std::string("is not a readable ") + (p.isSvg ? "SVG" : "image") + " (" + SDL_GetError() + ")");
    return nullptr;
  }
  // One pixel format everywhere: the software renderer blits it without conversion.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!s) markBroken(p, std::string("could not be converted (") + SDL_GetError() + ")");
  return s;
}

Vec2 PictureCache::naturalSize(PictureId id) {
  Picture* p = find(id);
  if (!p) return {};
  if (readFile(*p) && !p->isSvg && p->naturalW == 0) {
    if (SDL_Surface* s = decode(*p, 0, 0)) {
      p->naturalW = s->w;
      p->naturalH = s->h;
      SDL_FreeSurface(s);
    }
  }
  return {static_cast<float>(p->naturalW), static_cast<float>(p->naturalH)};
}

void PictureCache::attach(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  dropTextures();
  renderer_ = renderer;
}

void PictureCache::destroy(Raster& r) {
  for (SDL_Texture*& t : r.variants) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
  }
  for (SDL_Texture*& t : r.tinted) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
  }
}

void PictureCache::dropTextures() {
  for (auto& p : pictures_) {
    for (int i = 0; i < p.rasterCount; ++i) {
      destroy(p.rasters[i]);
      p.rasters[i] = {};
    }
    p.rasterCount = 0;
  }
  if (placeholder_) SDL_DestroyTexture(placeholder_);
  placeholder_ = nullptr;
}

namespace {
std::uint32_t* row(SDL_Surface* s, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
}
bool fullyOpaque(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const std::uint32_t* r = row(s, y);
    for (int x = 0; x < s->w; ++x)
      if ((r[x] >> 24) != 0xFF) return false;
  }
  return true;
}
}  // namespace

SDL_Texture* PictureCache::makeTexture(SDL_Surface* s, int variant, std::uint32_t tintRgb) {
  if ((variant != 0 || tintRgb != 0xFFFFFF) && SDL_LockSurface(s) == 0) {
    std::uint32_t tr = (tintRgb >> 16) & 0xFF, tg = (tintRgb >> 8) & 0xFF, tb = tintRgb & 0xFF;
    for (int y = 0; y < s->h; ++y) {
      std::uint32_t* r = row(s, y);
      // Keep the shape (alpha), paint it white: tinting then gives a solid colour.
      if (variant & 1)
        for (int x = 0; x < s->w; ++x) r[x] |= 0x00FFFFFFu;
      if (variant & 2) std::reverse(r, r + s->w);
      if (tintRgb != 0xFFFFFF)
        for (int x = 0; x < s->w; ++x) {
          // The same integer product the renderer's colour modulation uses, so a baked colour
          // draws exactly like a modulated one.
          std::uint32_t p = r[x];
          r[x] = (p & 0xFF000000u) | ((((p >> 16) & 0xFF) * tr / 255) << 16) | ((((p >> 8) & 0xFF) * tg / 255) << 8) |
                 ((p & 0xFF) * tb / 255);
        }
    }
    SDL_UnlockSurface(s);
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

SDL_Surface* PictureCache::decodeRaster(Picture& p, const Raster& r) {
  // Textures cannot be read back on every renderer: variants come from a fresh decode at the
  // raster's size.
  SDL_Surface* s = p.isSvg ? decode(p, r.width, 0) : decode(p, 0, 0);
  if (s && (s->w != r.width || s->h != r.height)) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

SDL_Texture* PictureCache::placeholder() {
  if (placeholder_ || !renderer_) return placeholder_;
  constexpr int kSize = 32, kCell = 8;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) row(s, y)[x] = ((x / kCell + y / kCell) % 2) ? 0xFF000000u : 0xFFFF00FFu;
  placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (placeholder_) SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
  return placeholder_;
}

PictureCache::Raster* PictureCache::rasterFor(Picture& p, float pixelWidth, float pixelHeight) {
  if (!readFile(p)) return nullptr;
  if (!p.isSvg) {
    // A bitmap has one size: decode it once.
    if (p.rasterCount == 0) {
      SDL_Surface* s = decode(p, 0, 0);
      if (!s) return nullptr;
      p.naturalW = s->w;
      p.naturalH = s->h;
      p.rasters[0] = {};
      p.rasters[0].opaque = fullyOpaque(s);
      p.rasters[0].variants[0] = makeTexture(s, 0);
      p.rasters[0].width = s->w;
      p.rasters[0].height = s->h;
      p.rasters[0].lastUse = frame_;
      SDL_FreeSurface(s);
      p.rasterCount = 1;
    }
    return &p.rasters[0];
  }

  // The scale the screen needs relative to the document size, on the axis that needs more.
  float need = std::max(pixelWidth / static_cast<float>(p.naturalW), pixelHeight / static_cast<float>(p.naturalH));
  float maxScale = static_cast<float>(kMaxPixels) / static_cast<float>(std::max(p.naturalW, p.naturalH));
  need = std::clamp(need, 1.0f / static_cast<float>(std::min(p.naturalW, p.naturalH)), maxScale);

  Raster* best = nullptr;
  float bestRatio = 0;
  for (int i = 0; i < p.rasterCount; ++i) {
    Raster& r = p.rasters[i];
    float have = static_cast<float>(r.width) / static_cast<float>(p.naturalW);
    float ratio = have / need;
    // Good enough: not visibly upscaled (2% for rounding) and not wastefully large.
    if (ratio >= 0.98f && ratio <= kSizeSlack && (!best || std::fabs(ratio - 1) < std::fabs(bestRatio - 1))) {
      best = &r;
      bestRatio = ratio;
    }
  }
  if (best) return best;

  // Rasterise at the needed size, along the longer axis so rounding loses the least.
  bool wide = p.naturalW >= p.naturalH;
  int w = wide ? std::max(1, static_cast<int>(std::ceil(need * static_cast<float>(p.naturalW) - 0.01f))) : 0;
  int h = wide ? 0 : std::max(1, static_cast<int>(std::ceil(need * static_cast<float>(p.naturalH) - 0.01f)));
  SDL_Surface* s = decode(p, w, h);
  if (!s) return nullptr;
  Raster fresh;
  fresh.opaque = fullyOpaque(s);
  fresh.variants[0] = makeTexture(s, 0);
  fresh.width = s->w;
  fresh.height = s->h;
  fresh.lastUse = frame_;
  SDL_FreeSurface(s);

  Raster* slot;
  if (p.rasterCount < kMaxSizesPerPicture) {
    slot = &p.rasters[p.rasterCount++];
  } else {
    slot = &*std::min_element(p.rasters.begin(), p.rasters.end(),
                              [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
    destroy(*slot);
  }
  *slot = fresh;
  return slot;
}

PictureCache::Texture PictureCache::texture(PictureId id, float pixelWidth, float pixelHeight, const Request& request) {
  Picture* p = find(id);
  if (!p || !renderer_) return {};
  Raster* r = p->broken ? nullptr : rasterFor(*p, pixelWidth, pixelHeight);
  if (!r || !r->variants[0]) return {placeholder(), 32, 32, true, true, false, false};
  r->lastUse = frame_;
  int variant = (request.material == Material::FlashWhite ? 1 : 0) | (request.mirrored ? 2 : 0);

  const Color& c = request.bakeTint;
  std::uint32_t rgb = (std::uint32_t{static_cast<std::uint8_t>(std::lround(clamp01(c.r) * 255))} << 16) |
                      (std::uint32_t{static_cast<std::uint8_t>(std::lround(clamp01(c.g) * 255))} << 8) |
                      std::uint32_t{static_cast<std::uint8_t>(std::lround(clamp01(c.b) * 255))};
  if (rgb != 0xFFFFFF) {
    SDL_Texture*& baked = r->tinted[variant];
    if (baked && r->tintRgb[variant] == rgb) return {baked, r->width, r->height, false, r->opaque, request.mirrored, true};
    if (r->wantedRgb[variant] == rgb && r->wantedFrame[variant] + 1 == frame_) {
      // Asked again the next frame: this colour stays, bake it.
      if (SDL_Surface* s = decodeRaster(*p, *r)) {
        if (baked) SDL_DestroyTexture(baked);
        baked = makeTexture(s, variant, rgb);
        r->tintRgb[variant] = rgb;
        SDL_FreeSurface(s);
        if (baked) return {baked, r->width, r->height, false, r->opaque, request.mirrored, true};
      }
    }
    if (r->wantedRgb[variant] != rgb || r->wantedFrame[variant] != frame_) {
      r->wantedRgb[variant] = rgb;
      r->wantedFrame[variant] = frame_;
    }
  }

  if (!r->variants[variant]) {
    if (SDL_Surface* s = decodeRaster(*p, *r)) {
      r->variants[variant] = makeTexture(s, variant);
      SDL_FreeSurface(s);
    }
  }
  if (!r->variants[variant]) variant &= 1;  // fall back to the unmirrored one
  if (!r->variants[variant]) variant = 0;
  return {r->variants[variant], r->width, r->height, false, r->opaque, (variant & 2) != 0, false};
}

}  // namespace host

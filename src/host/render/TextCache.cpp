/*
 * Rasterises labels to white textures with SDL_ttf and hands them out from a least-recently-used
 * cache. Both get() overloads go through entry(), which finds or renders the label and moves it to
 * the front of entries_; index_ maps a key to its list node. The overload with a colour then
 * counts repeated requests and lets bakeColour() make a second, tinted texture that lives in the
 * same entry. Fonts open on first use, one per pixel size. Nothing is cached until attach() has
 * supplied a renderer, while measure() works without one.
 */
#include "host/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "host/core/Log.h"

namespace host {

std::size_t TextCache::KeyHash::operator()(const KeyView& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  return h ^ (static_cast<std::size_t>(k.size) * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::size_t>(k.align) << 7);
}

TextCache::TextCache(std::string fontPath, std::size_t capacity)
    : fontPath_(std::move(fontPath)), capacity_(std::max<std::size_t>(capacity, 1)) {
  // entry() inserts before it evicts, so the index briefly holds one more than the capacity; room
  // for that avoids a rehash.
  index_.reserve(capacity_ + 1);
  scratch_.reserve(256);
}

TextCache::~TextCache() {
  dropTextures();
  for (auto& f : fonts_) TTF_CloseFont(f.second);
  if (ttfStarted_) TTF_Quit();
}

void TextCache::attach(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  dropTextures();
  renderer_ = renderer;
}

void TextCache::dropTextures() {
  for (auto& e : entries_) {
    if (e.texture.texture) SDL_DestroyTexture(e.texture.texture);
    if (e.baked) SDL_DestroyTexture(e.baked);
  }
  entries_.clear();
  index_.clear();
}

TTF_Font* TextCache::font(int pixelSize) {
  for (auto& f : fonts_)
    if (f.first == pixelSize) return f.second;
  // One failure blocks every size not yet open for the life of the cache; sizes opened earlier
  // were returned above.
  if (fontFailed_) return nullptr;
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      fontFailed_ = true;
      Log::error(std::string("text: the font library did not start (") + TTF_GetError() + ")");
      return nullptr;
    }
    ttfStarted_ = true;
  }
  TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (!f) {
    fontFailed_ = true;  // one line, not one per label
    Log::error("text: font '" + fontPath_ + "' could not be opened (" + TTF_GetError() + "); text is not drawn");
    return nullptr;
  }
  fonts_.emplace_back(pixelSize, f);
  return f;
}

Vec2 TextCache::measure(std::string_view text, int pixelSize) {
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  TTF_Font* f = font(pixelSize);
  if (!f || text.empty()) return {};
  // Widest line by the line count: the same block the wrapped renderer produces.
  int widest = 0, lines = 0;
  std::size_t start = 0;
  // The `<=` lets the empty piece after a final '\n' count: "a\n" gives start 0, then 2, which
  // equals the size, so two lines.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    scratch_.assign(text.substr(start, end - start));
    int w = 0, h = 0;
    if (!scratch_.empty() && TTF_SizeUTF8(f, scratch_.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    ++lines;
    start = end + 1;
  }
  return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(f))};
}

TextCache::Texture TextCache::get(std::string_view text, int pixelSize, HAlign align) {
  auto it = entry(text, pixelSize, align);
  return it == entries_.end() ? Texture{} : it->texture;
}

TextCache::Texture TextCache::get(std::string_view text, int pixelSize, HAlign align, Color bake) {
  auto it = entry(text, pixelSize, align);
  if (it == entries_.end()) return {};
  Entry& e = *it;
  auto byte = [](float v) { return std::uint32_t{static_cast<std::uint8_t>(std::lround(clamp01(v) * 255))}; };
  const std::uint32_t argb = (byte(bake.a) << 24) | (byte(bake.r) << 16) | (byte(bake.g) << 8) | byte(bake.b);
  // Opaque white equals the plain texture and zero alpha shows nothing, so neither gets a bake;
  // tintBaked stays false in what is returned.
  if (!e.texture.texture || argb == 0xFFFFFFFFu || (argb >> 24) == 0) return e.texture;
  if (e.baked && e.bakedArgb == argb) return {e.baked, e.texture.width, e.texture.height, true};
  // The first request for a colour sets the count to 1, so with kBakeAfter at 3 the third in a row
  // bakes. The colour already baked returned above without touching the count.
  e.askedTimes = e.askedArgb == argb ? e.askedTimes + 1 : 1;
  e.askedArgb = argb;
  if (e.askedTimes < kBakeAfter) return e.texture;
  if (SDL_Texture* t = bakeColour(e, argb)) {
    if (e.baked) SDL_DestroyTexture(e.baked);
    e.baked = t;
    e.bakedArgb = argb;
    return {t, e.texture.width, e.texture.height, true};
  }
  e.askedTimes = 0;  // could not: try again later rather than every frame
  return e.texture;
}

// Rasterises the label again, since no surface is kept once the white texture is made, and
// multiplies the colour into each pixel. Null on failure; the caller owns the returned texture.
SDL_Texture* TextCache::bakeColour(const Entry& e, std::uint32_t argb) {
  TTF_Font* f = font(e.key.size);
  if (!f) return nullptr;
  TTF_SetFontWrappedAlign(f, e.key.align == HAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                             : e.key.align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_LEFT);
  ++renders_;
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, e.key.text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!s) return nullptr;
  SDL_Surface* px = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!px) return nullptr;
  // The same integer products the renderer's colour and alpha modulation use on the white label.
  const std::uint32_t ta = argb >> 24, tr = (argb >> 16) & 0xFF, tg = (argb >> 8) & 0xFF, tb = argb & 0xFF;
  for (int y = 0; y < px->h; ++y) {
    auto* r = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(px->pixels) + y * px->pitch);
    for (int x = 0; x < px->w; ++x) {
      const std::uint32_t p = r[x];
      // Colour and alpha are scaled separately, not premultiplied, as SDL_BLENDMODE_BLEND expects.
      // A glyph edge of alpha 128 under a bake alpha of 128 becomes 128 * 128 / 255 = 64.
      r[x] = (((p >> 24) * ta / 255) << 24) | ((((p >> 16) & 0xFF) * tr / 255) << 16) |
             ((((p >> 8) & 0xFF) * tg / 255) << 8) | ((p & 0xFF) * tb / 255);
    }
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, px);
  SDL_FreeSurface(px);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

std::list<TextCache::Entry>::iterator TextCache::entry(std::string_view text, int pixelSize, HAlign align) {
  if (text.empty() || !renderer_) return entries_.end();
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  if (auto it = index_.find(KeyView{text, pixelSize, align}); it != index_.end()) {
    entries_.splice(entries_.begin(), entries_, it->second);  // mark as most recent, no allocation
    return it->second;
  }
  TTF_Font* f = font(pixelSize);
  if (!f) return entries_.end();

  // The alignment is a setting of the font, which labels of the same size share, so it is set
  // before each render.
  TTF_SetFontWrappedAlign(f, align == HAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                             : align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                      : TTF_WRAPPED_ALIGN_LEFT);
  scratch_.assign(text);
  ++renders_;
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, scratch_.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  Texture tex;
  if (s) {
    tex.texture = SDL_CreateTextureFromSurface(renderer_, s);
    tex.width = s->w;
    tex.height = s->h;
    SDL_FreeSurface(s);
    if (tex.texture) SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
  }
  // Cache failures too (as empty textures), so a bad string is not retried every frame.
  entries_.push_front({Key{std::string(text), pixelSize, align}, tex});
  // The index key must view the node's own string; the caller's text may be gone after this call.
  const Key& k = entries_.front().key;
  index_.emplace(KeyView{k.text, k.size, k.align}, entries_.begin());
  while (entries_.size() > capacity_) {
    Entry& old = entries_.back();
    if (old.texture.texture) SDL_DestroyTexture(old.texture.texture);
    if (old.baked) SDL_DestroyTexture(old.baked);
    // The key views text inside the node, so it leaves the index before the node is freed. With a
    // capacity of at least 1, the entry just added at the front is never evicted.
    index_.erase(KeyView{old.key.text, old.key.size, old.key.align});
    entries_.pop_back();
  }
  return entries_.begin();
}

}  // namespace host

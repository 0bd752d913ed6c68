#pragma once
// Text rendered to textures with the game's font, kept in a least-recently-used cache keyed by
// (text, pixel size, alignment), so an unchanged label costs one texture copy per frame. Textures
// are white: the renderer tints them, so a label that changes colour or fades does not render again.
// Lines break at '\n'; the alignment lines them up against each other.
//
// A renderer that tints slowly (the software one: a tinted copy takes a per-pixel path several
// times slower than a plain blend) may ask for the colour baked in: once a label has been asked
// for in the same colour kBakeAfter times in a row, it gets a copy with that colour in its pixels.
// A label that keeps changing colour (a fade) stays white and tinted.
//
// The backend attaches its SDL renderer and must detach (attach nullptr) before destroying it.
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/core/Math.h"
#include "host/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace host {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextCache {
 public:
  static constexpr int kMinPixelSize = 4, kMaxPixelSize = 256;

  explicit TextCache(std::string fontPath = kDefaultFontPath, std::size_t capacity = 512);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  static constexpr int kBakeAfter = 3;

  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool tintBaked = false;  // the colour asked for, alpha included, is in the pixels
  };
  void attach(SDL_Renderer* renderer);
  // The texture for a text block; null when the text is empty or the font cannot be opened.
  Texture get(std::string_view text, int pixelSize, HAlign align = HAlign::Left);
  // The same, with `bake` baked in once it has held (see above); else the white texture.
  Texture get(std::string_view text, int pixelSize, HAlign align, Color bake);
  // The size in pixels the text block will take (no renderer needed).
  Vec2 measure(std::string_view text, int pixelSize);

  std::size_t size() const { return entries_.size(); }
  std::size_t capacity() const { return capacity_; }
  int renders() const { return renders_; }  // text rasterisations so far

 private:
  struct KeyView {
    std::string_view text;
    int size;
    HAlign align;
  };
  struct Key {
    std::string text;
    int size;
    HAlign align;
  };
  struct Entry {
    Key key;
    Texture texture;
    SDL_Texture* baked = nullptr;  // in colour bakedArgb (0xAARRGGBB)
    std::uint32_t bakedArgb = 0;
    std::uint32_t askedArgb = 0;   // the colour last asked for, and how many times in a row
    int askedTimes = 0;
  };
  struct KeyHash {
    std::size_t operator()(const KeyView& k) const;
  };
  struct KeyEqual {
    bool operator()(const KeyView& a, const KeyView& b) const {
      return a.size == b.size && a.align == b.align && a.text == b.text;
    }
  };

  TTF_Font* font(int pixelSize);
  std::list<Entry>::iterator entry(std::string_view text, int pixelSize, HAlign align);
  SDL_Texture* bakeColour(const Entry& e, std::uint32_t argb);
  void dropTextures();

  std::string fontPath_;
  std::size_t capacity_;
  SDL_Renderer* renderer_ = nullptr;
  bool ttfStarted_ = false;
  bool fontFailed_ = false;
  std::vector<std::pair<int, TTF_Font*>> fonts_;
  std::list<Entry> entries_;  // most recently used first
  // Keys view the text stored in the list node, which never moves.
  std::unordered_map<KeyView, std::list<Entry>::iterator, KeyHash, KeyEqual> index_;
  std::string scratch_;       // null-terminated copy of the text for the font library
  int renders_ = 0;
};

}  // namespace host

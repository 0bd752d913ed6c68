#pragma once
// Text rendered to textures with the game's font, kept in a least-recently-used cache keyed by
// (text, pixel size, alignment), so an unchanged label costs one texture copy per frame. Textures
// are white: the renderer tints them, so a label that changes colour or fades does not render again.
// Lines break at '\n'; the alignment lines them up against each other.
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

  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  void attach(SDL_Renderer* renderer);
  // The texture for a text block; null when the text is empty or the font cannot be opened.
  Texture get(std::string_view text, int pixelSize, HAlign align = HAlign::Left);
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

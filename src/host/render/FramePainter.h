#pragma once
// Draws one frame - the world draw list through the camera, the full-screen effects and the
// interface overlay - with an SDL renderer. Both backends use it: the window backend on the
// window's (usually hardware) renderer, the headless backend on SDL's software renderer drawing
// into a surface, which gives byte-identical frames on every machine.
//
// SDL appears here only as an opaque pointer; the painter does not own the SDL renderer but must be
// destroyed before it (it destroys textures made with it).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/Math.h"
#include "host/render/Camera2D.h"
#include "host/render/DrawList.h"
#include "host/render/PictureCache.h"
#include "host/render/ScreenEffects.h"
#include "host/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_Color;
struct SDL_Surface;

namespace host {

class FramePainter {
 public:
  // Rows of the finished frame moved together by the shake distortion.
  static constexpr int kShakeStripPixels = 2;

  struct Stats {
    int commands = 0;  // draw list entries seen
    int drawn = 0;     // sprites, tiles, quads and labels that reached the renderer
    int culled = 0;    // sprites skipped as off screen
  };

  // frame: the surface a software renderer draws into when it is not a window's (null: the
  // window's).
  FramePainter(SDL_Renderer* renderer, PictureCache& pictures, std::string fontPath = kDefaultFontPath,
               SDL_Surface* frame = nullptr);
  ~FramePainter();
  FramePainter(const FramePainter&) = delete;
  FramePainter& operator=(const FramePainter&) = delete;

  // Draws everything into the renderer's current output (does not present).
  void paint(const Camera2D& camera, const DrawList& world, const DrawList* overlay, const ScreenEffects& effects);
  // Writes what the renderer's output holds now (after paint, before present) to a PNG file.
  bool savePng(const std::string& path);

  Vec2 outputSize() const;
  PictureCache& pictures() { return pictures_; }
  TextCache& text() { return text_; }
  const Stats& stats() const { return stats_; }

 private:
  // How a draw list space maps to output pixels.
  struct SpaceMap {
    Affine2 toPixels;
    float unitPixels;  // pixels per unit of length
  };
  SpaceMap mapFor(Space space) const;

  int findOcclusion(const DrawList& list);
  // visibleRows: per command in drawing order, the rows from the top still worth drawing (or null).
  void drawList(const DrawList& list, const int* visibleRows = nullptr);
  void drawSprite(const SpriteDraw& s);
  void copyPart(const PictureCache::Texture& tex, Color tint, Affine2 g, float s0, float s1, float t0, float t1);
  void copyPieces(const PictureCache::Texture& tex, const SDL_Rect& dst);
  void drawRadial(const PictureCache::Texture& picture, const Affine2& g, float amount, Color tint);
  void drawTiles(const TileLayerDraw& t);
  void drawLine(const DrawList& list, const DrawList::Line& l);
  void drawRect(const RectDraw& r);
  SDL_Rect pixelRect(const RectDraw& r) const;
  void drawText(const DrawList& list, const DrawList::Text& t);
  void drawParticles(const DrawList& list, const DrawList::Particles& p);
  void fill(Color c);
  void clearTo(Color c, int rows = 1 << 30);
  // An opaque rectangle of output pixels (clipped to the output).
  void fillOpaque(SDL_Rect r, SDL_Color c);
  void applyShake(const ScreenEffects& effects, Color background);
  bool prepareFrameTexture();

  SDL_Renderer* renderer_;
  PictureCache& pictures_;
  TextCache text_;
  // The software renderer mirrors and tints slowly: it gets mirrored and tinted copies of pictures.
  bool softwareRenderer_ = false;
  // What the software renderer draws into: opaque textures are made in its format (see
  // PictureCache).
  SDL_Surface* frameSurface_ = nullptr;  // null: the window's
  std::uint32_t frameFormat_ = 0;
  // The frame's pixels while the painter may write them itself (software renderer, drawing to the
  // output, 32-bit RGB): see-through pieces and panels are blended here several pixels at a time
  // instead of one at a time by the renderer. Writes stay inside the clip (x0, y0)-(x1, y1).
  SDL_Surface* direct_ = nullptr;
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
  SDL_Surface* directFrame();
  // The pixels of a see-through picture's texture, when the painter may blend from it itself
  // (see PictureCache::makeTexture); unlock with SDL_UnlockTexture.
  const std::uint8_t* lockPixels(SDL_Texture* texture, int& pitch);
  // Rows of a texture onto the frame at `to`: copied when opaque, else blended.
  void putPixels(const SDL_Rect& to, const std::uint8_t* pixels, int pitch, bool opaque);
  // An unscaled, unmodulated see-through copy blended by the painter; false when it cannot.
  bool blendCopy(const PictureCache::Texture& tex, const SDL_Rect& src, const SDL_Rect& dst);
  void blendColour(const SDL_Rect& to, std::uint32_t rgb, int alpha);
  SDL_Texture* frame_ = nullptr;  // the level is drawn here while a shake runs
  int frameW_ = 0, frameH_ = 0;
  int outW_ = 0, outH_ = 0;
  Camera2D camera_;
  Stats stats_;
  // See-through filled rectangles (interface panels) for the software renderer, which blends a
  // copy of a plain texture about three times faster than it blends a filled rectangle.
  struct PanelTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::uint32_t rgb = 0;
    std::uint64_t lastUse = 0;
  };
  static constexpr int kPanelTextures = 16;
  SDL_Texture* panelTexture(int w, int h, std::uint32_t rgb);
  std::array<PanelTexture, kPanelTextures> panels_{};
  std::uint64_t paintCount_ = 0;
  // Opaque fills for the software renderer: copies of rows of one colour. Its own rectangle fill
  // writes with streaming stores that bypass the cache, about ten times slower for an interface
  // bar and slower for the whole-frame clear than copying the same rows (see
  // PictureCache::makeTexture).
  struct SolidStrip {
    SDL_Texture* texture = nullptr;
    int width = 0;
    std::uint32_t rgb = 0;
    std::uint64_t lastUse = 0;
  };
  static constexpr int kSolidStrips = 8, kStripRows = 16;
  SDL_Texture* solidStrip(std::uint32_t rgb);
  std::array<SolidStrip, kSolidStrips> strips_{};
  std::vector<SDL_Vertex> vertices_;  // scratch for lines, particles and radial fills
  std::vector<int> indices_;
  std::vector<int> visibleRows_;  // see findOcclusion
};

}  // namespace host

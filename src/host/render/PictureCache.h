#pragma once
// Pictures by small integer id. Game code registers a picture by its path under the assets root
// (load() is cheap and never fails); the renderer asks for a texture of the size the picture takes
// on screen. SVG files are rasterised at that size, width and height each to the pixel, so that a
// picture is copied without any rescaling (a rescaled copy of a screen-sized picture costs more than
// the rest of the frame). While the size keeps changing a raster up to about 25% larger stands in,
// and during a zoom (a size moving a little each frame) the nearest raster kept, stretched; once
// the size has held for half a second the picture is rasterised at it, once. Each picture keeps a
// few sizes, least recently used dropped first; sizes unused for two seconds go, except the one
// drawn last, so a zoom leaves memory where it was. PNG files are loaded once at their own size.
// A picture of one opaque colour (a backdrop fill) is kept small at any size and drawn as a filled
// rectangle.
//
// A part of a bitmap (one tile of a tile sheet) is named by the file and the rectangle in its pixels:
// "levels/sheet.png#17,1,16,16" is the 16x16 pixels from (17, 1), top-left origin. Bitmaps, parts
// included, are scaled without smoothing: they are pixel art, and a smoothed tile would bleed
// its neighbour's edge into a map.
//
// A bitmap with a colour key ("levels/sheet.png?trans=ff00ff", parts of it too:
// "levels/sheet.png?trans=ff00ff#17,1,16,16") has the pixels of that colour made see-through.
//
// A missing or broken file draws as a magenta/black checker and logs one error line naming the
// file, the first time it is needed.
//
// The texture side belongs to the backend: it attaches its SDL renderer and must detach (attach
// nullptr) before destroying that renderer. SDL types appear here only as opaque pointers.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/core/Math.h"
#include "host/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace host {

class PictureCache {
 public:
  // A texture may be up to this much larger than needed before a smaller one is made.
  static constexpr float kSizeSlack = 1.25f;
  static constexpr int kMaxSizesPerPicture = 3;
  static constexpr int kMaxPixels = 4096;  // longest edge of any picture's texture
  // Frames a new size must hold before the picture is rasterised at it: half a second, longer
  // than a slow zoom holds one size between two steps of a pixel.
  static constexpr int kSettleFrames = 30;
  // A size moving by at most this fraction a frame is a zoom (or a scale animation) under way:
  // the nearest raster stands in, within kZoomStandIn either way, until the size settles.
  static constexpr float kZoomStep = 0.1f;
  static constexpr float kZoomStandIn = 2.0f;
  // A picture's other sizes are dropped once unused this long (frames); the size it was last
  // drawn at stays. So the rasters made for a zoom go once it is over.
  static constexpr int kUnusedSizeFrames = 120;

  explicit PictureCache(std::string assetsRoot = {});
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  void setAssetsRoot(std::string root) { root_ = std::move(root); }
  const std::string& assetsRoot() const { return root_; }

  // The id for a path relative to the assets root (or absolute). The same path gives the same id.
  PictureId load(std::string_view path);
  const std::string& path(PictureId id) const;
  std::size_t count() const { return pictures_.size(); }
  // The picture's own size in pixels (an SVG's document size). Reads the file on first call.
  Vec2 naturalSize(PictureId id);
  // True once the file turned out missing or unreadable (it then draws the placeholder).
  bool broken(PictureId id) const;
  // True once the picture is known to be one opaque colour (drawn as a filled rectangle).
  bool solid(PictureId id) const;

  // ---- backend side ----
  // A rectangle of a large picture's texture (picture pixels, top-left origin) that is either
  // opaque all through, and may be copied without blending, or holds see-through pixels. A picture
  // split into pieces leaves its wholly transparent parts out: a band of hills over the sky blends
  // only along its ridge.
  struct Piece {
    std::int16_t x = 0, y = 0, w = 0, h = 0;
    bool opaque = false;
  };
  // Pictures at least this big (in pixels) are split, in cells of this size, where that pays.
  static constexpr int kPieceMinPixels = 32 * 32;
  static constexpr int kPieceCellW = 16, kPieceCellH = 8;
  // Columns the picture sits to the right in its texture on the software renderer (Texture::pad).
  static constexpr int kTexturePad = 1;

  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool placeholder = false;
    bool opaque = false;     // every pixel fully opaque: may be copied without blending
    bool mirrored = false;   // the pixels are already mirrored left-right, as asked
    bool tintBaked = false;  // the asked colour, alpha included, is already in the pixels
    bool solid = false;      // every pixel is `colour` (opaque): may be drawn as a filled rectangle
    Color colour;
    // The picture starts this many columns into the texture (see makeTexture): source rectangles
    // and texture coordinates are shifted by it.
    int pad = 0;
    // Empty: draw the texture whole. Otherwise the parts worth drawing (see Piece).
    std::span<const Piece> pieces;
  };
  // What a draw would like beyond the plain picture. Mirrored copies and baked colours are for
  // renderers that mirror and tint slowly (the software one); the texture says what it got.
  struct Request {
    Material material = Material::Normal;
    bool mirrored = false;
    Color bakeTint = Color::white();  // alpha included; opaque white = nothing to bake
  };
  // frameFormat: the SDL pixel format of the frame the renderer draws into (0: ARGB8888). Opaque
  // pictures are kept in it, so that the software renderer copies their rows as memory instead of
  // converting every pixel.
  void attach(SDL_Renderer* renderer, std::uint32_t frameFormat = 0);
  SDL_Renderer* renderer() const { return renderer_; }
  // A texture for drawing the picture about pixelWidth x pixelHeight big. FlashWhite gives the
  // picture's shape in white (to be tinted). A colour to bake is baked once the same colour was
  // asked for the picture in two frames in a row, so fades and flashes do not make textures every
  // frame. Null texture for kNoPicture or an unknown id.
  Texture texture(PictureId id, float pixelWidth, float pixelHeight, const Request& request);
  Texture texture(PictureId id, float pixelWidth, float pixelHeight) { return texture(id, pixelWidth, pixelHeight, Request{}); }
  // Advances the clock that decides which size of a picture was used least recently.
  void beginFrame();
  // How many rasterisations / file decodes have run (for tests and benchmarks).
  int rasterizations() const { return rasterizations_; }

 private:
  // One rasterised size of a picture, with its variants made on first use: index bit 0 = white
  // shape (flash), bit 1 = mirrored left-right.
  struct Raster {
    std::array<SDL_Texture*, 4> variants{};
    std::array<std::vector<Piece>, 4> variantPieces{}, tintedPieces{};
    // Per variant, one baked colour (0xAARRGGBB in tintRgb[v]) and the colour last asked for.
    std::array<SDL_Texture*, 4> tinted{};
    std::array<std::uint32_t, 4> tintRgb{}, wantedRgb{};
    std::array<std::uint64_t, 4> wantedFrame{};
    int width = 0, height = 0;
    bool opaque = false;
    bool solid = false;
    std::uint32_t solidArgb = 0;
    std::uint64_t lastUse = 0;
    // Standing in for another size: the size last asked for and since how many frames in a row.
    int askedW = 0, askedH = 0;
    int askedFrames = 0;
    std::uint64_t askedFrame = 0;
  };
  struct Picture {
    std::string path;
    bool isSvg = false;
    bool read = false;     // bytes loaded (or failed)
    bool solidChecked = false;
    bool broken = false;
    std::vector<unsigned char> bytes;
    int naturalW = 0, naturalH = 0;
    int partX = 0, partY = 0, partW = 0, partH = 0;  // partW > 0: only this rectangle of the file
    PictureId sheet = kNoPicture;                     // parts: the whole file's entry, which holds the bytes
    bool keyed = false;          // pixels of colour keyRgb (0xRRGGBB) become see-through
    std::uint32_t keyRgb = 0;
    std::array<Raster, kMaxSizesPerPicture> rasters{};
    int rasterCount = 0;
    // The size last asked for, and in which frame: tells a zoom from a jump in size.
    int wantedW = 0, wantedH = 0;
    std::uint64_t wantedFrame = 0;
  };

  Picture* find(PictureId id);
  bool readFile(Picture& p);
  void markBroken(Picture& p, std::string_view why);
  SDL_Surface* decode(Picture& p, int width, int height);
  SDL_Surface* decodeBytes(Picture& p, const std::vector<unsigned char>& bytes, int width, int height);
  // An SVG at exactly width x height pixels, stretched on one axis when the document's own shape
  // differs.
  SDL_Surface* decodeSized(Picture& p, int width, int height);
  Raster* rasterAt(Picture& p, int width, int height);
  Raster* rasterFor(Picture& p, float pixelWidth, float pixelHeight);
  void dropUnusedSizes();
  SDL_Texture* makeTexture(SDL_Surface* s, int variant, std::uint32_t tintArgb = 0xFFFFFFFFu, bool sharp = false,
                           std::vector<Piece>* pieces = nullptr);
  SDL_Surface* decodeRaster(Picture& p, const Raster& r);
  static void destroy(Raster& r);
  SDL_Texture* placeholder();
  void dropTextures();

  std::string root_;
  std::vector<Picture> pictures_;
  // Looked up by string_view: resolving a path that is already known allocates nothing.
  struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
  };
  std::unordered_map<std::string, PictureId, PathHash, std::equal_to<>> ids_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* placeholder_ = nullptr;
  int pad_ = 0;  // kTexturePad on the software renderer, else 0
  std::uint32_t opaqueFormat_ = 0;  // see attach
  std::uint64_t frame_ = 0;
  int rasterizations_ = 0;
  // The sheet last decoded for cutting parts from, kept for the rest of the frame: a level's
  // tiles are all cut in its first frame, from a few sheets.
  PictureId cutSheet_ = kNoPicture;
  SDL_Surface* cutSurface_ = nullptr;
};

}  // namespace host

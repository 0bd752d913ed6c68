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
#include <regex>

#include "host/core/FileRead.h"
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

// The document with its root tag asking for exactly w x h pixels, its drawing stretched to fill
// them (the rasteriser itself keeps the document's shape). Empty when there is no root tag.
std::vector<unsigned char> stretchedSvg(const std::vector<unsigned char>& bytes, int naturalW, int naturalH, int w,
                                        int h) {
  std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::size_t open = text.find("<svg");
  if (open == std::string::npos) return {};
  std::size_t close = text.find('>', open);
  if (close == std::string::npos) return {};
  std::string tag = text.substr(open, close - open);
  const bool hasViewBox = !attribute(tag, "viewBox").empty();
  static const std::regex sizing(R"re(\s(width|height|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*'))re");
  tag = std::regex_replace(tag, sizing, "");
  std::string extra = " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                      "\" preserveAspectRatio=\"none\"";
  if (!hasViewBox) extra += " viewBox=\"0 0 " + std::to_string(naturalW) + " " + std::to_string(naturalH) + "\"";
  // Keep a self-closing root's slash last.
  std::size_t at = !tag.empty() && tag.back() == '/' ? tag.size() - 1 : tag.size();
  tag.insert(at, extra);
  std::string out = text.substr(0, open) + tag + text.substr(close);
  return {out.begin(), out.end()};
}

// "file#x,y,w,h": the part of a bitmap; false (and the whole name is the file) otherwise.
bool splitPart(std::string_view name, std::string_view& file, int part[4]) {
  std::size_t hash = name.rfind('#');
  if (hash == std::string_view::npos) return false;
  std::string rest(name.substr(hash + 1));
  const char* at = rest.c_str();
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    long v = std::strtol(at, &end, 10);
    if (end == at || v < 0 || v > 1 << 16 || (i >= 2 && v == 0)) return false;
    part[i] = static_cast<int>(v);
    at = end;
    if (i < 3 && *at++ != ',') return false;
  }
  if (*at != '\0') return false;
  file = name.substr(0, hash);
  return true;
}

// "file?trans=rrggbb": the bitmap with that colour made see-through (an old tile sheet's key).
bool splitColourKey(std::string_view name, std::string_view& file, std::uint32_t& rgb) {
  constexpr std::string_view kKey = "?trans=";
  std::size_t at = name.rfind(kKey);
  if (at == std::string_view::npos || name.size() != at + kKey.size() + 6) return false;
  std::string hex(name.substr(at + kKey.size()));
  if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  rgb = static_cast<std::uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
  file = name.substr(0, at);
  return true;
}

void keyOut(SDL_Surface* s, std::uint32_t rgb) {
  if (SDL_LockSurface(s) != 0) return;
  for (int y = 0; y < s->h; ++y) {
    auto* px = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((px[x] & 0xFFFFFFu) == rgb) px[x] = 0;
  }
  SDL_UnlockSurface(s);
}

}  // namespace

PictureCache::PictureCache(std::string assetsRoot) : root_(std::move(assetsRoot)) {
  pictures_.reserve(256);
  ids_.reserve(256);
}

PictureCache::~PictureCache() {
  dropTextures();
  if (cutSurface_) SDL_FreeSurface(cutSurface_);
}

PictureId PictureCache::load(std::string_view path) {
  if (auto it = ids_.find(path); it != ids_.end()) return it->second;
  std::string key(path);
  Picture p;
  p.path = key;
  std::string_view file = path;
  int part[4];
  if (splitPart(path, file, part)) {
    p.sheet = load(file);  // the parts of one sheet share its bytes
    p.path.assign(file);
    p.partX = part[0];
    p.partY = part[1];
    p.partW = part[2];
    p.partH = part[3];
  }
  if (p.partW == 0 && splitColourKey(path, file, p.keyRgb)) {
    p.keyed = true;
    p.path.assign(file);
  }
  // A part is cut from the file at its own size, whatever kind of picture the file is.
  p.isSvg = p.partW == 0 && endsWithSvg(file);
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

bool PictureCache::solid(PictureId id) const {
  if (id < 1 || id > pictures_.size()) return false;
  const Picture& p = pictures_[id - 1];
  return !p.broken && p.rasterCount > 0 && p.rasters[0].solid;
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
  if (p.sheet != kNoPicture) {
    Picture* sheet = find(p.sheet);
    if (!sheet || !readFile(*sheet)) {
      p.broken = true;  // the sheet's own line named the file
      p.naturalW = p.naturalH = 32;
      return false;
    }
    return true;
  }
  std::string full = (!p.path.empty() && p.path[0] == '/') || root_.empty() ? p.path : root_ + "/" + p.path;
  std::string problem;
  if (!readWholeFile(full, file_cap::kPicture, p.bytes, problem)) {
    markBroken(p, "cannot be read (" + full + "): " + problem);
    return false;
  }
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
  if (p.sheet == kNoPicture) return decodeBytes(p, p.bytes, width, height);
  // A part: cut from the sheet decoded once for all its parts.
  if (cutSheet_ != p.sheet) {
    if (cutSurface_) SDL_FreeSurface(cutSurface_);
    cutSurface_ = nullptr;
    cutSheet_ = p.sheet;
    if (Picture* sheet = find(p.sheet); sheet && readFile(*sheet)) cutSurface_ = decodeBytes(*sheet, sheet->bytes, 0, 0);
  }
  if (!cutSurface_) {
    p.broken = true;  // the sheet's own line named the file
    p.naturalW = p.naturalH = 32;
    return nullptr;
  }
  SDL_Surface* s = cutSurface_;
  if (p.partX + p.partW > s->w || p.partY + p.partH > s->h) {
    markBroken(p, "has no part " + std::to_string(p.partW) + "x" + std::to_string(p.partH) + " at (" +
                      std::to_string(p.partX) + ", " + std::to_string(p.partY) + "): the picture is " +
                      std::to_string(s->w) + "x" + std::to_string(s->h));
    return nullptr;
  }
  SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, p.partW, p.partH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!part) {
    markBroken(p, std::string("could not be cut (") + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_Rect from{p.partX, p.partY, p.partW, p.partH};
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(s, &from, part, nullptr);
  return part;
}

void PictureCache::beginFrame() {
  ++frame_;
  if (frame_ % kUnusedSizeFrames == 0) dropUnusedSizes();
  if (cutSurface_) SDL_FreeSurface(cutSurface_);
  cutSurface_ = nullptr;
  cutSheet_ = kNoPicture;
}

void PictureCache::dropUnusedSizes() {
  for (Picture& p : pictures_) {
    if (p.rasterCount < 2) continue;
    const auto latest = std::max_element(p.rasters.begin(), p.rasters.begin() + p.rasterCount,
                                         [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
    int kept = 0;
    for (int i = 0; i < p.rasterCount; ++i) {
      Raster& r = p.rasters[i];
      if (&r != &*latest && r.lastUse + kUnusedSizeFrames < frame_) {
        destroy(r);
        r = {};
        continue;
      }
      if (kept != i) {
        p.rasters[kept] = std::move(r);
        r = {};
      }
      ++kept;
    }
    p.rasterCount = kept;
  }
}

SDL_Surface* PictureCache::decodeBytes(Picture& p, const std::vector<unsigned char>& bytes, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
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
  else if (p.keyed) keyOut(s, p.keyRgb);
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

void PictureCache::attach(SDL_Renderer* renderer, std::uint32_t frameFormat) {
  const std::uint32_t opaqueFormat = frameFormat ? frameFormat : static_cast<std::uint32_t>(SDL_PIXELFORMAT_ARGB8888);
  if (renderer == renderer_ && opaqueFormat == opaqueFormat_) return;
  dropTextures();
  renderer_ = renderer;
  opaqueFormat_ = opaqueFormat;
  // Only the software renderer gains from the padding column (see makeTexture).
  SDL_RendererInfo info{};
  pad_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) ? kTexturePad : 0;
}

void PictureCache::destroy(Raster& r) {
  for (auto& pieces : r.variantPieces) pieces.clear();
  for (auto& pieces : r.tintedPieces) pieces.clear();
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
// True when every pixel is the same opaque colour (given back in `argb`).
bool oneColour(SDL_Surface* s, std::uint32_t& argb) {
  argb = row(s, 0)[0];
  if ((argb >> 24) != 0xFF) return false;
  for (int y = 0; y < s->h; ++y) {
    const std::uint32_t* r = row(s, y);
    for (int x = 0; x < s->w; ++x)
      if (r[x] != argb) return false;
  }
  return true;
}
bool fullyOpaque(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const std::uint32_t* r = row(s, y);
    for (int x = 0; x < s->w; ++x)
      if ((r[x] >> 24) != 0xFF) return false;
  }
  return true;
}

// Splits a see-through picture into opaque and see-through rectangles, leaving out what is
// wholly transparent: cells of one kind are joined along each row, then rows of equal runs
// downwards. Leaves `out` empty when nearly everything would be blended anyway.
void splitIntoPieces(SDL_Surface* s, std::vector<PictureCache::Piece>& out) {
  constexpr int kCellW = PictureCache::kPieceCellW, kCellH = PictureCache::kPieceCellH;
  enum : std::uint8_t { kEmpty, kOpaque, kMixed };
  out.clear();
  const int cols = (s->w + kCellW - 1) / kCellW, rows = (s->h + kCellH - 1) / kCellH;
  std::vector<std::uint8_t> kind(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  for (int cy = 0; cy < rows; ++cy)
    for (int cx = 0; cx < cols; ++cx) {
      bool any = false, all = true;
      for (int y = cy * kCellH; y < std::min(s->h, (cy + 1) * kCellH); ++y) {
        const std::uint32_t* r = row(s, y);
        for (int x = cx * kCellW; x < std::min(s->w, (cx + 1) * kCellW); ++x) {
          std::uint32_t a = r[x] >> 24;
          any |= a != 0;
          all &= a == 0xFF;
        }
      }
      kind[static_cast<std::size_t>(cy * cols + cx)] = all ? kOpaque : any ? kMixed : kEmpty;
    }
  long blended = 0, copied = 0;
  for (int cy = 0; cy < rows; ++cy) {
    const std::size_t thisRow = out.size();  // pieces before it may grow down into this row
    const int y = cy * kCellH, h = std::min(kCellH, s->h - y);
    for (int cx = 0; cx < cols;) {
      const std::uint8_t k = kind[static_cast<std::size_t>(cy * cols + cx)];
      int end = cx + 1;
      while (end < cols && kind[static_cast<std::size_t>(cy * cols + end)] == k) ++end;
      if (k != kEmpty) {
        const int x = cx * kCellW, w = std::min(end * kCellW, s->w) - x;
        (k == kMixed ? blended : copied) += static_cast<long>(w) * h;
        PictureCache::Piece piece{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                  static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), k == kOpaque};
        bool joined = false;
        for (std::size_t i = 0; i < thisRow && !joined; ++i) {
          PictureCache::Piece& above = out[i];
          if (above.x == piece.x && above.w == piece.w && above.opaque == piece.opaque && above.y + above.h == y) {
            above.h = static_cast<std::int16_t>(above.h + h);
            joined = true;
          }
        }
        if (!joined) out.push_back(piece);
      }
      cx = end;
    }
  }
  // Worth it when the copies save more than they cost: in the software renderer's terms a blended
  // pixel costs about five copied ones, and each copy call about as much as 400 blended pixels.
  constexpr long kBlendPerCopied = 5, kCallInPixels = 400;
  const long whole = static_cast<long>(s->w) * s->h * kBlendPerCopied;
  const long split = blended * kBlendPerCopied + copied + static_cast<long>(out.size()) * kCallInPixels * kBlendPerCopied;
  if (split * 5 > whole * 4) out.clear();
}
}  // namespace

SDL_Texture* PictureCache::makeTexture(SDL_Surface* s, int variant, std::uint32_t tintArgb, bool sharp,
                                       std::vector<Piece>* pieces) {
  if ((variant != 0 || tintArgb != 0xFFFFFFFFu) && SDL_LockSurface(s) == 0) {
    std::uint32_t ta = tintArgb >> 24, tr = (tintArgb >> 16) & 0xFF, tg = (tintArgb >> 8) & 0xFF, tb = tintArgb & 0xFF;
    for (int y = 0; y < s->h; ++y) {
      std::uint32_t* r = row(s, y);
      // Keep the shape (alpha), paint it white: tinting then gives a solid colour.
      if (variant & 1)
        for (int x = 0; x < s->w; ++x) r[x] |= 0x00FFFFFFu;
      if (variant & 2) std::reverse(r, r + s->w);
      if (tintArgb != 0xFFFFFFFFu)
        for (int x = 0; x < s->w; ++x) {
          // The same integer products the renderer's colour and alpha modulation use, so a baked
          // colour draws exactly like a modulated one.
          std::uint32_t p = r[x];
          r[x] = (((p >> 24) * ta / 255) << 24) | ((((p >> 16) & 0xFF) * tr / 255) << 16) |
                 ((((p >> 8) & 0xFF) * tg / 255) << 8) | ((p & 0xFF) * tb / 255);
        }
    }
    SDL_UnlockSurface(s);
  }
  if (pieces) {
    pieces->clear();
    if (s->w * s->h >= kPieceMinPixels && !fullyOpaque(s)) splitIntoPieces(s, *pieces);
  }
  // For the software renderer the picture goes into the texture one column to the right of its
  // left edge (that column repeats the edge, so smoothing and clamping see the same pixels). Why: it
  // copies an unblended picture whose rows start on a 16-byte boundary with streaming stores
  // that bypass the cache, three to four times slower than a plain copy for the tiles and bands
  // of a frame (and the rows then read back cold by whatever blends over them); rows that start
  // one pixel in are copied plainly. Same pixel format as the frame: no conversion per copy.
  SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, s->w + pad_, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (padded) {
    for (int y = 0; y < s->h; ++y) {
      const std::uint32_t* from = row(s, y);
      std::uint32_t* to = row(padded, y);
      for (int x = 0; x < pad_; ++x) to[x] = from[0];
      std::memcpy(to + pad_, from, static_cast<std::size_t>(s->w) * 4);
    }
  }
  // An opaque picture is kept in the frame's own format (a window's usually has no alpha channel):
  // its rows are then copied as memory, where a copy between formats converts pixel by pixel.
  SDL_Texture* t = nullptr;
  if (padded && opaqueFormat_ != SDL_PIXELFORMAT_ARGB8888 && fullyOpaque(s)) {
    if (SDL_Surface* framed = SDL_ConvertSurfaceFormat(padded, opaqueFormat_, 0)) {
      t = SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_STATIC, framed->w, framed->h);
      if (t && SDL_UpdateTexture(t, nullptr, framed->pixels, framed->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
      }
      SDL_FreeSurface(framed);
    }
  }
  if (!t && padded && pad_ > 0) {
    // See-through pictures on the software renderer: a texture the painter can read, to blend it
    // into the frame itself (several pixels at a time, where the renderer does one).
    t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, padded->w, padded->h);
    if (t && SDL_UpdateTexture(t, nullptr, padded->pixels, padded->pitch) != 0) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
  }
  if (!t && padded) t = SDL_CreateTextureFromSurface(renderer_, padded);
  if (padded) SDL_FreeSurface(padded);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  return t;
}

SDL_Surface* PictureCache::decodeRaster(Picture& p, const Raster& r) {
  // Textures cannot be read back on every renderer: variants come from a fresh decode at the
  // raster's size.
  SDL_Surface* s = p.isSvg ? decodeSized(p, r.width, r.height) : decode(p, 0, 0);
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
      p.rasters[0].variants[0] = makeTexture(s, 0, 0xFFFFFFFFu, true, &p.rasters[0].variantPieces[0]);
      p.rasters[0].width = s->w;
      p.rasters[0].height = s->h;
      p.rasters[0].lastUse = frame_;
      SDL_FreeSurface(s);
      p.rasterCount = 1;
    }
    return &p.rasters[0];
  }

  // One colour looks the same at any size: its first raster serves for all.
  if (p.rasterCount > 0 && p.rasters[0].solid) return &p.rasters[0];
  if (!p.solidChecked) {
    // A small document is looked at once at its own size, so that a plain fill is found before
    // it would be rasterised at the size of the screen.
    p.solidChecked = true;
    constexpr int kSmallDocumentPixels = 16 * 16;
    if (p.rasterCount == 0 && p.naturalW * p.naturalH <= kSmallDocumentPixels) {
      Raster* r = rasterAt(p, p.naturalW, p.naturalH);
      if (r && r->solid) return r;
      if (r) {  // an ordinary small picture: rasterised below at the size it is shown
        destroy(*r);
        *r = {};
        p.rasterCount = 0;
      }
    }
  }

  // The size the screen needs, in whole pixels, kept within the largest raster allowed.
  float w = std::max(pixelWidth, 1.0f), h = std::max(pixelHeight, 1.0f);
  // A padded texture is a column wider than the picture: that column counts too.
  const float shrinkToFit = std::min(1.0f, static_cast<float>(kMaxPixels) / std::max(w + static_cast<float>(pad_), h));
  const int wantW = std::max(1, static_cast<int>(std::lround(w * shrinkToFit)));
  const int wantH = std::max(1, static_cast<int>(std::lround(h * shrinkToFit)));

  // A size moving a little each frame is a zoom under way.
  const bool zooming = p.wantedFrame + 1 >= frame_ && p.wantedW > 0 && p.wantedH > 0 &&
                       std::abs(wantW - p.wantedW) <= kZoomStep * static_cast<float>(p.wantedW) &&
                       std::abs(wantH - p.wantedH) <= kZoomStep * static_cast<float>(p.wantedH);
  p.wantedW = wantW;
  p.wantedH = wantH;
  p.wantedFrame = frame_;

  // A raster of this size (to the pixel: the painter copies it without rescaling)?
  Raster* standIn = nullptr;
  float standInRatio = 0;
  for (int i = 0; i < p.rasterCount; ++i) {
    Raster& r = p.rasters[i];
    if (std::abs(r.width - wantW) <= 1 && std::abs(r.height - wantH) <= 1) return &r;
    const float ratio = std::min(static_cast<float>(r.width) / static_cast<float>(wantW),
                                 static_cast<float>(r.height) / static_cast<float>(wantH));
    // A stand-in is not visibly upscaled (2% for rounding) and not wastefully large.
    const float largest = std::max(static_cast<float>(r.width) / static_cast<float>(wantW),
                                   static_cast<float>(r.height) / static_cast<float>(wantH));
    if (ratio >= 0.98f && largest <= kSizeSlack &&
        (!standIn || std::fabs(ratio - 1) < std::fabs(standInRatio - 1))) {
      standIn = &r;
      standInRatio = ratio;
    }
  }
  // During a zoom, rather than a raster at every step, the nearest one stands in (stretched) until
  // the size settles.
  if (!standIn && zooming) {
    float best = 0;
    for (int i = 0; i < p.rasterCount; ++i) {
      Raster& r = p.rasters[i];
      const float ratio = std::min(static_cast<float>(r.width) / static_cast<float>(wantW),
                                   static_cast<float>(r.height) / static_cast<float>(wantH));
      const float off = std::max(ratio, 1 / ratio);  // how far from the size wanted, either way
      if (off <= kZoomStandIn && (!standIn || off < best)) {
        standIn = &r;
        best = off;
      }
    }
  }
  if (!standIn) return rasterAt(p, wantW, wantH);

  // The size is still moving (a zoom): the stand-in serves until the new size has held a while.
  Raster& r = *standIn;
  if (r.askedFrame == frame_ && r.askedW == wantW && r.askedH == wantH) return &r;  // again this frame
  const bool same = r.askedW == wantW && r.askedH == wantH && r.askedFrame + 1 == frame_;
  r.askedFrames = same ? r.askedFrames + 1 : 1;
  r.askedW = wantW;
  r.askedH = wantH;
  r.askedFrame = frame_;
  if (r.askedFrames < kSettleFrames) return &r;
  r.askedFrames = 0;
  Raster* fresh = rasterAt(p, wantW, wantH);
  return fresh ? fresh : &r;
}

SDL_Surface* PictureCache::decodeSized(Picture& p, int width, int height) {
  // The rasteriser keeps the document's shape: ask along the longer axis, where rounding loses
  // the least, and stretch the document when the other axis would come out different.
  const bool wide = p.naturalW >= p.naturalH;
  const double natural = static_cast<double>(p.naturalW) / static_cast<double>(p.naturalH);
  const double other = wide ? width / natural : height * natural;
  const int otherPx = static_cast<int>(std::ceil(other - 0.01));
  if (otherPx == (wide ? height : width)) return decode(p, wide ? width : 0, wide ? 0 : height);
  std::vector<unsigned char> stretched = stretchedSvg(p.bytes, p.naturalW, p.naturalH, width, height);
  if (stretched.empty()) return decode(p, wide ? width : 0, wide ? 0 : height);
  return decodeBytes(p, stretched, width, 0);
}

PictureCache::Raster* PictureCache::rasterAt(Picture& p, int width, int height) {
  SDL_Surface* s = decodeSized(p, width, height);
  if (!s) return nullptr;
  Raster fresh;
  fresh.opaque = fullyOpaque(s);
  fresh.solid = fresh.opaque && oneColour(s, fresh.solidArgb);
  fresh.variants[0] = makeTexture(s, 0, 0xFFFFFFFFu, false, &fresh.variantPieces[0]);
  fresh.width = s->w;
  fresh.height = s->h;
  fresh.lastUse = frame_;
  SDL_FreeSurface(s);
  if (fresh.solid) {
    // Kept as the only raster: every size is served by it.
    for (int i = 0; i < p.rasterCount; ++i) destroy(p.rasters[i]);
    p.rasterCount = 1;
    p.rasters[0] = std::move(fresh);
    return &p.rasters[0];
  }

  Raster* slot;
  if (p.rasterCount < kMaxSizesPerPicture) {
    slot = &p.rasters[p.rasterCount++];
  } else {
    slot = &*std::min_element(p.rasters.begin(), p.rasters.end(),
                              [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
    destroy(*slot);
  }
  *slot = std::move(fresh);
  return slot;
}

PictureCache::Texture PictureCache::texture(PictureId id, float pixelWidth, float pixelHeight, const Request& request) {
  Picture* p = find(id);
  if (!p || !renderer_) return {};
  Raster* r = p->broken ? nullptr : rasterFor(*p, pixelWidth, pixelHeight);
  if (!r || !r->variants[0]) return {placeholder(), 32, 32, true, true, false, false};
  r->lastUse = frame_;
  if (r->solid && request.material == Material::Normal) {
    const std::uint32_t c = r->solidArgb;
    Texture t{r->variants[0], r->width, r->height, false, true, request.mirrored, false};
    t.solid = true;
    t.pad = pad_;
    t.colour = {static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                static_cast<float>(c & 0xFF) / 255.0f, 1};
    return t;
  }
  int variant = (request.material == Material::FlashWhite ? 1 : 0) | (request.mirrored ? 2 : 0);

  // The colour to bake, alpha included (0xAARRGGBB): the software renderer blends a picture
  // whose alpha is in its pixels several times faster than one it must also fade as it draws.
  auto tinted = [&](SDL_Texture* baked, const std::vector<Piece>& pieces, bool opaque) {
    Texture t{baked, r->width, r->height, false, opaque, request.mirrored, true};
    t.pad = pad_;
    t.pieces = pieces;
    return t;
  };
  const Color& c = request.bakeTint;
  auto byte = [](float v) { return std::uint32_t{static_cast<std::uint8_t>(std::lround(clamp01(v) * 255))}; };
  const std::uint32_t argb = (byte(c.a) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
  if (argb != 0xFFFFFFFFu && (argb >> 24) != 0) {
    const bool opaque = r->opaque && (argb >> 24) == 0xFF;
    SDL_Texture*& baked = r->tinted[variant];
    if (baked && r->tintRgb[variant] == argb) return tinted(baked, r->tintedPieces[variant], opaque);
    if (r->wantedRgb[variant] == argb && r->wantedFrame[variant] + 1 == frame_) {
      // Asked again the next frame: this colour stays, bake it.
      if (SDL_Surface* s = decodeRaster(*p, *r)) {
        if (baked) SDL_DestroyTexture(baked);
        baked = makeTexture(s, variant, argb, !p->isSvg, &r->tintedPieces[variant]);
        r->tintRgb[variant] = argb;
        SDL_FreeSurface(s);
        if (baked) return tinted(baked, r->tintedPieces[variant], opaque);
      }
    }
    if (r->wantedRgb[variant] != argb || r->wantedFrame[variant] != frame_) {
      r->wantedRgb[variant] = argb;
      r->wantedFrame[variant] = frame_;
    }
  }

  if (!r->variants[variant]) {
    if (SDL_Surface* s = decodeRaster(*p, *r)) {
      r->variants[variant] = makeTexture(s, variant, 0xFFFFFFFFu, !p->isSvg, &r->variantPieces[variant]);
      SDL_FreeSurface(s);
    }
  }
  if (!r->variants[variant]) variant &= 1;  // fall back to the unmirrored one
  if (!r->variants[variant]) variant = 0;
  Texture t{r->variants[variant], r->width, r->height, false, r->opaque, (variant & 2) != 0, false};
  t.pad = pad_;
  t.pieces = r->variantPieces[variant];
  return t;
}

}  // namespace host

#pragma once
// Drawing components: sprites, lines, tile layers, particles, and the level camera. Each enabled
// renderer on an active object registers itself with the RenderModule, which builds the frame's
// draw list from them (no scene scan per frame) and hands it to the renderer service.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Engine.h"
#include "host/core/Fields.h"
#include "host/render/DrawList.h"
#include "host/render/ParticleEmitter.h"
#include "host/render/Renderer.h"

namespace host {

class SpriteRenderer : public Component {
 public:
  std::string sprite;  // picture file relative to the assets (SVG or PNG); empty draws nothing
  Color color = Color::white();
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
  Vec2 size{1, 1};       // world units
  Vec2 pivot{0.5f, 0.5f};  // 0..1 of the size, from the bottom-left
  bool flashWhite = false;  // the material swap used for hit flashes
  // Scenery of a map layer drawn with a parallax factor (see parallaxShift); (1, 1) for the rest.
  Vec2 parallax{1, 1};
  Vec2 parallaxOrigin;
  template <class V>
  void fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
    v("flipX", flipX);
    v("flipY", flipY);
    v("size", size);
    v("pivot", pivot);
    v("flashWhite", flashWhite);
    v("parallax", parallax);
    v("parallaxOrigin", parallaxOrigin);
  }
  void setSprite(std::string_view path);
  void OnEnable() override;
  void OnDisable() override;
  // True when the last frame drawn left it out, too far from the view to be seen (an animation
  // may then leave its picture alone: it is brought up to date before it can show).
  bool offView() const { return offView_; }

 private:
  friend class RenderModule;
  bool offView_ = false;
  PictureId pictureId_ = kNoPicture;
  std::string resolvedFor_;
  std::string layerFor_;
  int layerIndex_ = 0;
  // How far the drawn picture reached from the object's position when last drawn (world units):
  // a sprite whose position is farther than that from the view is not submitted.
  float reach_ = -1;  // not known yet
};

class LineRenderer : public Component {
 public:
  std::vector<Vec3> positions;
  float width = 0.1f;
  Color color = Color::white();
  bool useWorldSpace = true;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  template <class V>
  void fields(V& v) {
    v("positions", positions);
    v("width", width);
    v("color", color);
    v("useWorldSpace", useWorldSpace);
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
  }
  void setPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
  void setPosition(int i, Vec3 p) {
    if (i >= 0 && static_cast<size_t>(i) < positions.size()) positions[i] = p;
  }
  void OnEnable() override;
  void OnDisable() override;
};

// How far a layer drawn with a parallax factor moves against the camera: a factor of 1 moves with
// the world, 0 stays fixed on the screen. At `origin` (world units) the layer is where it was placed.
Vec2 parallaxShift(Vec2 factor, Vec2 origin, Vec2 cameraPosition);

// One tile layer of a level map: a grid of pictures, drawn with a tint.
class TilemapRenderer : public Component {
 public:
  int width = 0, height = 0;  // cells
  Vec2 tileSize{1, 1};
  Color color = Color::white();
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  std::vector<std::string> pictures;  // the layer's picture table; cells index it
  std::vector<int> cells;             // row-major from the bottom row, -1 empty; flip bits above
  // Animated pictures, one group each: picture index, frame count n, then n pairs of
  // (picture index, milliseconds). The clock is the game time, so a pause stops them.
  std::vector<int> animations;
  Vec2 parallax{1, 1};
  Vec2 parallaxOrigin;
  template <class V>
  void fields(V& v) {
    v("width", width);
    v("height", height);
    v("tileSize", tileSize);
    v("color", color);
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
    v("pictures", pictures);
    v("cells", cells);
    v("animations", animations);
    v("parallax", parallax);
    v("parallaxOrigin", parallaxOrigin);
  }
  static constexpr int kFlipX = 1 << 28, kFlipY = 1 << 29, kFlipDiagonal = 1 << 30;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderModule;
  struct AnimatedCell {
    std::uint32_t cell;      // index into drawCells_
    std::uint32_t flags;     // the cell's flip bits
    std::uint32_t group;     // offset of its group in `animations`
  };
  std::vector<std::uint32_t> drawCells_;  // row 0 at the top, picture ids with flip bits
  std::vector<PictureId> ids_;            // the picture table resolved
  std::vector<AnimatedCell> animatedCells_;
  bool built_ = false;
};

// A picture layer of a level map (a backdrop made in the editor): the picture at its own pixel
// size, its top-left corner at the object's position, optionally repeated across the view.
class ImageLayerRenderer : public Component {
 public:
  std::string image;  // picture file relative to the assets (or absolute)
  float pixelsPerUnit = 64;  // the picture's pixels per world unit (the map's tile width)
  bool repeatX = false, repeatY = false;
  Color color = Color::white();
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  Vec2 parallax{1, 1};
  Vec2 parallaxOrigin;
  template <class V>
  void fields(V& v) {
    v("image", image);
    v("pixelsPerUnit", pixelsPerUnit);
    v("repeatX", repeatX);
    v("repeatY", repeatY);
    v("color", color);
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
    v("parallax", parallax);
    v("parallaxOrigin", parallaxOrigin);
  }
  // Copies drawn at most, however small the picture against the view.
  static constexpr int kMaxCopies = 4096;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderModule;
  PictureId pictureId_ = kNoPicture;
  std::string resolvedFor_;
  Vec2 worldSize_;
};

class ParticleSystem : public Component {
 public:
  float rate = 10;  // per second while playing
  float life = 1;
  float speedMin = 1, speedMax = 2;
  float directionDegrees = 90, spreadDegrees = 30;
  float gravity = 0;
  float sizeStart = 0.2f, sizeEnd = 0.05f;
  Color colorStart = Color::white();
  Color colorEnd = Color{1, 1, 1, 0};
  bool playOnAwake = true;
  bool loop = true;
  int maxParticles = 128;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  template <class V>
  void fields(V& v) {
    v("rate", rate);
    v("life", life);
    v("speedMin", speedMin);
    v("speedMax", speedMax);
    v("directionDegrees", directionDegrees);
    v("spreadDegrees", spreadDegrees);
    v("gravity", gravity);
    v("sizeStart", sizeStart);
    v("sizeEnd", sizeEnd);
    v("colorStart", colorStart);
    v("colorEnd", colorEnd);
    v("playOnAwake", playOnAwake);
    v("loop", loop);
    v("maxParticles", maxParticles);
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
  }
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& o);
  void play();
  void stop();
  void emit(int count);
  bool isPlaying() const { return playing_; }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class RenderModule;
  std::unique_ptr<ParticleEmitter> emitter_;
  bool playing_ = false;
};

// The level camera: orthographic, looking at its object's position.
class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the view height in world units
  Color backgroundColor{0.45f, 0.7f, 0.9f, 1};
  template <class V>
  void fields(V& v) {
    v("orthographicSize", orthographicSize);
    v("backgroundColor", backgroundColor);
  }
  static Camera* main();
  Vec2 viewSize() const;  // world units
  Vec3 worldToScreenPoint(Vec3 world) const;  // pixels, y down
  Vec3 screenToWorldPoint(Vec3 screen) const;
  void OnEnable() override;
  void OnDisable() override;
};

// Builds and renders the frame. The program creates it with the renderer of its backend.
class RenderModule final : public EngineModule {
 public:
  explicit RenderModule(Renderer* renderer);
  ~RenderModule() override;
  static RenderModule* current();
  Renderer* renderer() { return renderer_; }
  // Headless runs render only the frames they save; between them the renderer is detached.
  void setRenderer(Renderer* renderer);
  ScreenEffects& effects() { return effects_; }
  DrawList& overlay() { return overlay_; }  // interface drawing (screen space), rebuilt each frame
  const Camera2D& camera() const { return camera_; }
  void render() override;
  int sortingLayerIndex(std::string_view name) const;
  // Something drawn over the interface every frame (ad cards, developer read-outs). Set once.
  using OverlayPainter = std::function<void(DrawList& overlay, Vec2 outputSize)>;
  void addOverlayPainter(OverlayPainter painter) { painters_.push_back(std::move(painter)); }
  PictureId picture(std::string_view path);
  Camera* mainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }
  // The camera of the last rendered frame, resolved to the output.
  Camera2D resolvedCamera() const;

  // Registration by the components.
  void add(Component* c);
  void remove(Component* c);

 private:
  // Per sprite, in the order of sprites_: where it was when last looked at and for how many looks
  // in a row it stayed there. One that has rested a while far from the view is looked at again
  // only every kRecheckFrames frames, by turns, so far scenery costs a read of this array instead
  // of a walk up its transform chain.
  struct SpriteRest {
    Vec2 at;
    float reach = -1;  // the sprite's reach_ then
    std::uint16_t still = 0;
  };
  static constexpr int kRestLooks = 60, kRecheckFrames = 16;
  void drawSprite(SpriteRenderer& s, const Rect& view, SpriteRest& rest);
  void drawTiles(TilemapRenderer& t);
  void drawImageLayer(ImageLayerRenderer& l);
  void drawLine(LineRenderer& l);
  void updateCamera();
  Renderer* renderer_;
  DrawList world_, overlay_;
  ScreenEffects effects_;
  Camera2D camera_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<SpriteRest> rests_;
  std::uint64_t renders_ = 0;
  std::vector<LineRenderer*> lines_;
  std::vector<TilemapRenderer*> tiles_;
  std::vector<ImageLayerRenderer*> images_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Camera*> cameras_;
  std::vector<Vec2> linePoints_;
  std::vector<std::string> sortingLayers_;
  std::vector<OverlayPainter> painters_;
};

}  // namespace host

#pragma once
// Runs the interface each frame.
//
// At the start of the frame (after the input was fed) it hit-tests every pointer - each touch on
// its own, the mouse as pointer 0 - against the widgets as they were last drawn, from the top
// down: later siblings above earlier ones, canvases of higher sorting order above lower ones. The
// topmost widget that catches pointers under an opacity group that blocks them is hit; events go
// to the nearest object from it up with an enabled IPointerHandler, unless a group above the hit
// widget is not interactable. A pointer moving onto another object sends exit to the old one and
// enter to the new one (a touch slides from one button to the next); a touch that goes down gets
// enter then down; up goes to the object that got the down, followed by click when the pointer is
// still over it; a touch that lifts then leaves (exit).
//
// At render time it lays out every canvas and draws every active widget into the render module's
// overlay in tree order, with the alpha of the groups above it. Nothing is allocated per frame once
// the buffers have grown to the interface's size.
//
// Keyboard and gamepad focus (UiFocus) moves among the usable buttons of the topmost FocusScope on
// screen, after the pointers of the frame were handled; its frame is drawn above every canvas.
//
// Create it after the module that feeds the input (so the events see this frame's touches). It
// places itself before the render module, whose render clears the overlay after drawing it.
#include <array>
#include <vector>

#include "host/core/Engine.h"
#include "host/core/Object.h"
#include "host/input/Input.h"
#include "host/render/DrawList.h"
#include "host/ui/UiEvents.h"
#include "host/ui/UiFocus.h"
#include "host/ui/UiLayout.h"

namespace host {

class Canvas;
class RenderModule;

class UiModule final : public EngineModule {
 public:
  // `input` null: the game's installed input (Keyboard::state()).
  explicit UiModule(Input* input = nullptr);
  ~UiModule() override;
  UiModule(const UiModule&) = delete;
  UiModule& operator=(const UiModule&) = delete;
  static UiModule* current();

  void frameStart() override;
  void render() override;

  // Lays out every canvas and draws it into `list`; null lays out only (hit tests still work).
  // render() does this with the render module's overlay when a renderer is attached.
  void layout(DrawList* list);
  // The output the interface is laid out for: the renderer's, else the input's screen size.
  Vec2 outputSize() const;
  const ui::Screen& screen() const { return screen_; }  // as of the last layout
  // The topmost widget under an output pixel that catches pointers, as last laid out.
  GameObject* widgetAt(Vec2 pixel) const;

  // The keyboard and gamepad focus: the focused button's object, or none.
  GameObject* focused() const { return focus_.focused(); }
  bool setFocus(GameObject* object) { return focus_.setFocus(object); }

  // Canvas registration (the canvases do it when switched on and off).
  void add(Canvas* canvas);
  void remove(Canvas* canvas);

 private:
  enum class Event { Enter, Exit, Down, Up, Click };
  struct Group {
    float alpha = 1;
    bool interactable = true;
    bool blocks = true;
  };
  // A widget that catches pointers, in drawing order.
  struct Target {
    Ref<GameObject> object;
    Ref<GameObject> handler;  // nearest object from `object` up with a pointer handler
    Affine2 fromPixels;
    Rect rect;
    bool interactable = true;
  };
  struct Track {
    int id = 0;
    bool inUse = false;
    bool seen = false;
    Ref<GameObject> over, pressed;
  };

  Input& input() const;
  void sortCanvases();
  void visit(GameObject& object, const ui::Frame& parentFrame, Group group, GameObject* handler, int scope, bool root);
  const Target* targetAt(Vec2 pixel) const;
  Track* track(int pointerId);
  void release(Track& t, const PointerEvent& e, GameObject* under);
  void send(GameObject* object, Event event, const PointerEvent& e);

  Input* input_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Target> targets_;
  std::array<Track, Input::kMaxPointers> tracks_{};
  std::vector<Component*> handlers_;  // scratch for one event's receivers
  ui::Screen screen_;
  UiFocus focus_;
  // The walk's settings for the canvas being drawn.
  DrawList* list_ = nullptr;
  RenderModule* render_ = nullptr;
  int order_ = 0;
};

}  // namespace host

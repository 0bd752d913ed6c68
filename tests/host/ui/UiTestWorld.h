#pragma once
// A headless world with the interface module, the render module and an input the test feeds:
// build widget trees in a few lines, touch them, step frames.
#include <memory>
#include <string>
#include <vector>

#include "host/components/Keyboard.h"
#include "host/components/Rendering.h"
#include "host/headless/HeadlessRenderer.h"
#include "host/input/Input.h"
#include "host/render/PictureCache.h"
#include "host/ui/UiComponents.h"
#include "support/TestWorld.h"

namespace uitest {

inline std::string dataDir() { return UI_TEST_DATA; }

class UiWorld {
 public:
  // Without a renderer the interface is laid out for the input's screen size and nothing draws.
  explicit UiWorld(host::Vec2 screen = {1280, 720}, bool withRenderer = false) {
    host::Keyboard::install(&input);
    input.setScreen(screen);
    if (withRenderer)
      renderer = std::make_unique<host::HeadlessRenderer>(pictures, static_cast<int>(screen.x),
                                                          static_cast<int>(screen.y));
    render = &world.addModule<host::RenderModule>(renderer.get());
    ui = &world.addModule<host::UiModule>();
    host::registerUiComponents();
  }
  ~UiWorld() { host::Keyboard::install(nullptr); }

  // One frame with the events fed since the last one.
  void step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) {
      world.step(1, dt);
      input.beginFrame();
    }
  }

  host::GameObject* canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    host::GameObject* o = world.create(name);
    o->addComponent<host::Canvas>()->sortingOrder = sortingOrder;
    return o;
  }
  // A widget with a fixed size, its bottom-left corner at `at` in its parent (canvas units).
  host::GameObject* widget(host::GameObject* parent, const std::string& name, host::Vec2 at, host::Vec2 size) {
    host::GameObject* o = world.engine().createObject(name, parent);
    auto* r = o->addComponent<host::RectTransform>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->anchoredPosition = at;
    r->sizeDelta = size;
    return o;
  }
  host::GameObject* image(host::GameObject* parent, const std::string& name, host::Vec2 at, host::Vec2 size) {
    host::GameObject* o = widget(parent, name, at, size);
    o->addComponent<host::UiImage>();
    return o;
  }
  host::Button* button(host::GameObject* parent, const std::string& name, host::Vec2 at, host::Vec2 size) {
    return image(parent, name, at, size)->addComponent<host::Button>();
  }

  // Output pixel of a canvas point, on a 720-pixel-high output.
  static host::Vec2 px(float x, float y) { return {x, 720 - y}; }

  host::Input input;
  host::PictureCache pictures{dataDir()};
  std::unique_ptr<host::HeadlessRenderer> renderer;
  test::TestWorld world;
  host::RenderModule* render = nullptr;
  host::UiModule* ui = nullptr;
};

}  // namespace uitest

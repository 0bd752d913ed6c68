#include "host/ui/UiModule.h"

#include <algorithm>

#include "host/components/Keyboard.h"
#include "host/components/Rendering.h"
#include "host/core/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/FocusScope.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/UiGraphic.h"

namespace host {
namespace {
UiModule* g_ui = nullptr;

// Starts at the parent, so a canvas on the object itself does not count.
bool hasCanvasAbove(const GameObject& o) {
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) return true;
  return false;
}
}  // namespace

ui::Screen ui::currentScreen() {
  if (UiModule* m = UiModule::current()) return Screen::of(m->outputSize());
  return Screen::of(Keyboard::state().screenSize());
}

UiModule::UiModule(Input* input) : input_(input) {
  g_ui = this;
  canvases_.reserve(16);
  targets_.reserve(256);
  handlers_.reserve(8);
  Engine& engine = Engine::instance();
  engine.addModule(this);
  // The render module clears the overlay once it has drawn it: it must come after this module.
  if (RenderModule* render = RenderModule::current()) {
    engine.removeModule(render);
    engine.addModule(render);
  }
  // Canvases switched on before the module existed.
  std::vector<Canvas*> existing;
  engine.findObjectsOfType(existing);
  for (Canvas* c : existing)
    if (c->isActiveAndEnabled()) add(c);
}

UiModule::~UiModule() {
  if (Engine* e = Engine::ifRunning()) e->removeModule(this);
  // A newer module may have taken g_ui over; its entry must survive the end of this one.
  if (g_ui == this) g_ui = nullptr;
}

UiModule* UiModule::current() { return g_ui; }

Input& UiModule::input() const { return input_ ? *input_ : Keyboard::state(); }

Vec2 UiModule::outputSize() const {
  if (RenderModule* render = RenderModule::current(); render && render->renderer())
    return render->renderer()->outputSize();
  return input().screenSize();
}

void UiModule::add(Canvas* canvas) {
  // A second entry for the same canvas would lay it out and draw it twice.
  for (const Ref<Canvas>& c : canvases_)
    if (c.get() == canvas) return;
  canvases_.push_back(canvas);
}

void UiModule::remove(Canvas* canvas) {
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; }),
                  canvases_.end());
}

// ---------------------------------------------------------------- layout and drawing

void UiModule::sortCanvases() {
  // Insertion sort: stable (equal orders keep their switch-on order), in place, and the list is
  // short and nearly always sorted already.
  for (size_t i = 1; i < canvases_.size(); ++i) {
    Ref<Canvas> c = canvases_[i];
    int key = c ? c->sortingOrder : 0;
    size_t j = i;
    for (; j > 0; --j) {
      const Canvas* before = canvases_[j - 1].get();
      // Stopping at an equal key is what keeps the sort stable. With orders 0, 5, 2, the 2 is held
      // in c, 5 moves up one place and 2 lands between them.
      if ((before ? before->sortingOrder : 0) <= key) break;
      canvases_[j] = canvases_[j - 1];
    }
    canvases_[j] = c;
  }
}

void UiModule::render() {
  RenderModule* render = RenderModule::current();
  layout(render && render->renderer() ? &render->overlay() : nullptr);
}

void UiModule::layout(DrawList* list) {
  screen_ = ui::Screen::of(outputSize());
  targets_.clear();
  focus_.beginLayout();
  render_ = RenderModule::current();
  list_ = render_ && render_->renderer() ? list : nullptr;
  sortCanvases();
  for (size_t i = 0; i < canvases_.size(); ++i) {
    Canvas* canvas = canvases_[i].get();
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    GameObject& root = *canvas->gameObject();
    if (root.destroyQueued() || hasCanvasAbove(root)) continue;
    order_ = canvas->sortingOrder;
    visit(root, ui::rootFrame(screen_), Group{}, nullptr, -1, true);
  }
  if (list_) focus_.draw(*list_, screen_.scale);
  list_ = nullptr;
}

void UiModule::visit(GameObject& object, const ui::Frame& parentFrame, Group group, GameObject* handler, int scope,
                     bool root) {
  RectTransform* layout = nullptr;
  CanvasGroup* canvasGroup = nullptr;
  UiGraphic* graphic = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
  FocusScope* focusScope = nullptr;
  bool handles = false;
  for (const auto& owned : object.components()) {
    Component* c = owned.get();
    if (c->wiring().destroyQueued) continue;
    if (c->enabled() && dynamic_cast<IPointerHandler*>(c)) handles = true;
    auto* u = dynamic_cast<UiComponent*>(c);
    if (!u) continue;
    if (c->enabled() && !focusScope) focusScope = dynamic_cast<FocusScope*>(u);
    switch (u->uiKind()) {
      case UiComponent::Kind::Layout: layout = static_cast<RectTransform*>(u); break;
      case UiComponent::Kind::Group:
        if (c->enabled()) canvasGroup = static_cast<CanvasGroup*>(u);
        break;
      case UiComponent::Kind::Graphic:
        if (c->enabled() && !graphic) graphic = static_cast<UiGraphic*>(u);
        break;
      case UiComponent::Kind::Button:
        if (c->enabled()) button = static_cast<Button*>(u);
        break;
      case UiComponent::Kind::Slider:
        if (c->enabled()) slider = static_cast<Slider*>(u);
        break;
      case UiComponent::Kind::Canvas:
      case UiComponent::Kind::Other: break;
    }
  }

  const ui::Frame frame = root ? parentFrame : ui::childFrame(parentFrame, object, layout);
  if (canvasGroup) {
    group.alpha *= clamp01(canvasGroup->alpha);
    group.interactable = group.interactable && canvasGroup->interactable;
    group.blocks = group.blocks && canvasGroup->blocksRaycasts;
  }
  if (handles) handler = &object;
  if (focusScope) scope = focus_.addScope(focusScope);
  if (slider) slider->sync();
  if (button) {
    button->setGroupInteractable(group.interactable);
    UiGraphic* look = button->targetGraphic.get();
    if (!look) look = graphic;
    if (look) look->setStateTint(button->currentTint());
    if (scope >= 0 && button->usable() && group.blocks) {
      // Only buttons on screen take the focus (a pager keeps its other pages outside).
      const Rect pixels = ui::bounds(screen_.canvasToPixels * frame.toCanvas, frame.rect);
      const Vec2 c = pixels.center();
      if (c.x >= 0 && c.y >= 0 && c.x <= screen_.output.x && c.y <= screen_.output.y) focus_.addButton(scope, button, pixels);
    }
  }
  if (graphic) {
    Affine2 toPixels = screen_.canvasToPixels * frame.toCanvas;
    if (list_) graphic->draw({list_, render_, toPixels, frame.rect, group.alpha, order_});
    Target t;
    if (graphic->raycastTarget && group.blocks && ui::invert(toPixels, t.fromPixels)) {
      t.object = &object;
      t.handler = handler;
      t.rect = frame.rect;
      t.interactable = group.interactable;
      targets_.push_back(t);
    }
  }
  const auto& children = object.children();
  for (size_t i = 0; i < children.size(); ++i) {
    GameObject* child = children[i];
    if (child->activeSelf() && !child->destroyQueued()) visit(*child, frame, group, handler, scope, false);
  }
}

// ---------------------------------------------------------------- pointers

const UiModule::Target* UiModule::targetAt(Vec2 pixel) const {
  // The last one drawn is on top, so the search runs backwards. Testing before the decrement lets
  // the unsigned index stop after 0 and handles an empty list.
  for (size_t i = targets_.size(); i-- > 0;) {
    const Target& t = targets_[i];
    const GameObject* o = t.object.get();
    // Switched off or destroyed since it was drawn: no longer under the finger.
    if (!o || !o->activeInHierarchy()) continue;
    // Taking the pixel back into layout coordinates tests the turned rectangle itself, not its
    // bounds.
    if (t.rect.contains(t.fromPixels.apply(pixel))) return &t;
  }
  return nullptr;
}

GameObject* UiModule::widgetAt(Vec2 pixel) const {
  const Target* t = targetAt(pixel);
  return t ? t->object.get() : nullptr;
}

// Finds the pointer's slot or claims the first free one; null when all are taken, and frameStart
// then ignores that pointer.
UiModule::Track* UiModule::track(int pointerId) {
  Track* free = nullptr;
  for (Track& t : tracks_) {
    if (t.inUse && t.id == pointerId) return &t;
    if (!t.inUse && !free) free = &t;
  }
  if (free) {
    *free = Track{};
    free->id = pointerId;
    free->inUse = true;
  }
  return free;
}

void UiModule::frameStart() {
  for (Track& t : tracks_) t.seen = false;
  for (const Pointer& p : input().pointers()) {
    Track* t = track(p.id);
    if (!t) continue;
    t->seen = true;
    const PointerEvent e{p.id, p.reference, p.pixel};
    const Target* hit = targetAt(p.pixel);
    // Over a widget that cannot be used now, the pointer is over nothing (but still covered).
    GameObject* under = hit && hit->interactable ? hit->handler.get() : nullptr;
    // Lifted and put down again within one frame: finish the first press before the second.
    if (p.pressed && p.released && p.held) release(*t, e, under);
    if (under != t->over.get()) {
      send(t->over.get(), Event::Exit, e);
      t->over = under;
      send(under, Event::Enter, e);
    }
    if (p.pressed) {
      t->pressed = under;
      send(under, Event::Down, e);
    }
    if (p.released && !p.held) {
      release(*t, e, under);
      send(t->over.get(), Event::Exit, e);
      *t = Track{};
    }
  }
  // A pointer gone without a release (the input dropped it): end what it started.
  for (Track& t : tracks_) {
    if (!t.inUse || t.seen) continue;
    const PointerEvent e{t.id, {}, {}};
    release(t, e, nullptr);
    send(t.over.get(), Event::Exit, e);
    t = Track{};
  }
  focus_.update(input());
}

void UiModule::release(Track& t, const PointerEvent& e, GameObject* under) {
  GameObject* pressed = t.pressed.get();
  // Cleared before sending, so one press ends once even if release is called again.
  t.pressed.reset();
  if (!pressed) return;
  send(pressed, Event::Up, e);
  // Compares handler objects, not graphics: pressing a label and lifting on a background that
  // shares its handler still clicks.
  if (pressed == under) send(pressed, Event::Click, e);
}

void UiModule::send(GameObject* object, Event event, const PointerEvent& e) {
  if (!object || !object->activeInHierarchy()) return;
  // Handlers are collected first, so the loop that calls them does not walk a component list they
  // may change.
  handlers_.clear();
  for (const auto& owned : object->components()) {
    Component* c = owned.get();
    if (c->enabled() && !c->wiring().destroyQueued && dynamic_cast<IPointerHandler*>(c)) handlers_.push_back(c);
  }
  // A handler may switch another one off, or the whole object.
  for (Component* c : handlers_) {
    if (!c->isActiveAndEnabled()) continue;
    auto* h = dynamic_cast<IPointerHandler*>(c);
    switch (event) {
      case Event::Enter: Engine::guarded("OnPointerEnter", c, [&] { h->OnPointerEnter(e); }); break;
      case Event::Exit: Engine::guarded("OnPointerExit", c, [&] { h->OnPointerExit(e); }); break;
      case Event::Down: Engine::guarded("OnPointerDown", c, [&] { h->OnPointerDown(e); }); break;
      case Event::Up: Engine::guarded("OnPointerUp", c, [&] { h->OnPointerUp(e); }); break;
      case Event::Click: Engine::guarded("OnPointerClick", c, [&] { h->OnPointerClick(e); }); break;
    }
  }
}

}  // namespace host

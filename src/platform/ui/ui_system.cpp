/*
 * Flattens the canvas trees into placed_, back to front; drawing walks that list forwards and hit
 * tests walk it backwards, so the object in front is found first. Input dispatch lays out once and
 * then works on that list, with presses_ carrying each touch's widget from one frame to the next.
 * Every layout refills placed_, so a Placed pointer or reference must not be kept across a call to
 * layout, find, draw or dispatchInput.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/gui/gui.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/widgets.h"

namespace engine::ui {

UiSystem::UiSystem(World& world) : world_(world) {
  // Both before our own hooks: input applies before we read it, and the GUI
  // pass empties its list before we fill it.
  world.service<input::Input>();
  GUI::beginPass(GUI::Event{});
  inputHook_ = world.addHook(FrameHook::UiDispatch, [this] { dispatchInput(); });
  drawHook_ = world.addHook(FrameHook::UiDraw, [this] { draw(); });
}

UiSystem::~UiSystem() {
  world_.removeHook(inputHook_);
  world_.removeHook(drawHook_);
}

UiSystem* UiSystem::current() { return World::currentServiceFor<UiSystem>("the UI"); }

void UiSystem::addCanvas(Canvas& canvas) {
  // Removing first keeps a canvas that is added twice from being laid out twice; it moves to the
  // end of the list instead.
  removeCanvas(canvas);
  canvases_.emplace_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
  // Entries whose canvas has died are swept out along the way.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

// --- layout -------------------------------------------------------------------

std::vector<Canvas*> UiSystem::orderedCanvases() {
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& c : canvases_)
    if (c && c->isActiveAndEnabled() && c->isRoot()) out.push_back(c.get());
  // Stable, so canvases with equal sortingOrder keep the order in which they were added, and the
  // later one lies on top.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

const std::vector<Placed>& UiSystem::layout() {
  placed_.clear();
  const std::vector<Canvas*> canvases = orderedCanvases();
  for (std::size_t i = 0; i < canvases.size(); ++i)
    placeTree(canvases[i]->gameObject(), canvases[i]->rootRect(), canvases[i]->scale(), i);
  return placed_;
}

// Works in canvas units all the way down and scales only the stored rect; handing scaled rects to
// the children would apply the scale again at each level. A parent is stored before its children
// and so lies behind them.
void UiSystem::placeTree(GameObject& object, const Rect& parentUnits, float scale, std::size_t canvas) {
  // An inactive object takes its whole subtree out of drawing and input.
  if (!object.activeInHierarchy()) return;
  const RectTransform* rt = object.getComponent<RectTransform>();
  // An object without a RectTransform passes its parent's rect through, so it can group children
  // without moving them.
  const Rect units = rt ? rt->place(parentUnits) : parentUnits;
  placed_.push_back({&object, units.scaled(scale), scale, canvas, object.getComponent<Dropdown>()});
  for (const auto& child : object.children()) placeTree(*child, units, scale, canvas);
}

const Placed* UiSystem::find(const GameObject& object) {
  layout();
  return placedOf(object);
}

const Placed* UiSystem::placedOf(const GameObject& object) const {
  for (const Placed& p : placed_)
    if (p.object == &object) return &p;
  return nullptr;
}

// --- drawing ------------------------------------------------------------------

void UiSystem::draw() {
  layout();
  std::size_t canvasStart = 0;
  for (std::size_t i = 0; i < placed_.size(); ++i) {
    drawObject(placed_[i]);
    // The end test comes first, so placed_[i + 1] is not read past the end. With canvas indices 0,
    // 0, 0, 1, 1 the lists are drawn after entries 2 and 4, which lets canvas 1 cover an open list
    // of canvas 0.
    const bool lastOfCanvas = i + 1 == placed_.size() || placed_[i + 1].canvas != placed_[i].canvas;
    if (!lastOfCanvas) continue;
    drawCanvasLists(canvasStart, i);
    canvasStart = i + 1;
  }
}

// An open list covers the rest of its canvas (placed_[first..last]).
void UiSystem::drawCanvasLists(std::size_t first, std::size_t last) {
  for (std::size_t i = first; i <= last; ++i)
    if (Dropdown* dropdown = placed_[i].dropdown) dropdown->drawList(placed_[i].rect, placed_[i].scale);
}

// --- input --------------------------------------------------------------------

void UiSystem::dispatchInput() {
  input::Input* in = world_.findService<input::Input>();
  if (!in) return;
  layout();
  // Gathered before any touch is handled, so a list opened by a touch in this frame is offered
  // touches from the next frame on.
  openDropdowns_.clear();
  for (const Placed& p : placed_)
    if (p.dropdown && p.dropdown->isExpanded()) openDropdowns_.emplace_back(p.dropdown);
  for (const input::Touch& touch : in->touches()) {
    if (touch.phase == input::Phase::Began) beginTouch(*in, touch);
    else followTouch(touch);
  }
  // Runs after the touches, so a press that has just ended is already gone and is not cancelled as
  // well.
  dropLostPresses(*in);
  clickShortcuts(*in);
}

void UiSystem::beginTouch(input::Input& in, const input::Touch& touch) {
  if (touch.owner != input::Owner::None) return;
  const Vec2 at = touch.position;
  if (offerToOpenDropdowns(touch)) {
    in.claim(touch.id, input::Owner::Ui);
    return;
  }
  bool blocked = false;
  Selectable* widget = topmostAt(at, blocked);
  // Nothing under the touch takes it, so it stays unclaimed for whoever reads touches after the
  // UI.
  if (!widget && !blocked) return;
  in.claim(touch.id, input::Owner::Ui);
  if (!widget) return;
  presses_.push_back({touch.id, Ref<Selectable>(widget)});
  if (const Placed* p = placedOf(widget->gameObject())) widget->beginPress(at, p->rect);
}

// The topmost open list takes the touch; a touch outside every open list
// closes them all and goes no further.
bool UiSystem::offerToOpenDropdowns(const input::Touch& touch) {
  if (openDropdowns_.empty()) return false;
  for (auto it = openDropdowns_.rbegin(); it != openDropdowns_.rend(); ++it) {
    Dropdown* dropdown = it->get();
    const Placed* p = dropdown ? placedOf(dropdown->gameObject()) : nullptr;
    // A negative item index means the touch is on no item; the dropdown's own rect counts as a hit
    // too, so touching its closed part does not fall through to the branch that hides every list.
    if (!p || (dropdown->itemAt(touch.position, p->rect) < 0 && !p->rect.contains(touch.position))) continue;
    presses_.push_back({touch.id, Ref<Selectable>(dropdown)});
    dropdown->beginPress(touch.position, p->rect);
    return true;
  }
  for (const Ref<Dropdown>& dropdown : openDropdowns_)
    if (dropdown) dropdown->hide();
  // True although no list was hit: the touch that closes the lists is claimed and does not press
  // the widget beneath.
  return true;
}

// Returns the widget to press, or null with `blocked` telling whether something swallowed the
// point. A disabled Selectable does not stop the search by itself, but an Image on the same object
// still can.
Selectable* UiSystem::topmostAt(Vec2 at, bool& blocked) {
  for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
    if (!it->rect.contains(at)) continue;
    if (auto* widget = it->object->getComponent<Selectable>(); widget && widget->isActiveAndEnabled()) {
      if (widget->interactable) return widget;
      blocked = true;
      return nullptr;
    }
    if (auto* image = it->object->getComponent<Image>(); image && image->isActiveAndEnabled() && image->raycastTarget) {
      blocked = true;
      return nullptr;
    }
  }
  return nullptr;
}

void UiSystem::followTouch(const input::Touch& touch) {
  auto press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.touchId == touch.id; });
  // Touches that began on a blocker, on nothing or under another owner have no press to follow.
  if (press == presses_.end()) return;
  Selectable* widget = press->widget.get();
  // A widget whose object has become inactive is missing from this frame's layout, so it is
  // cancelled like a disabled one.
  const Placed* placed = widget && widget->isActiveAndEnabled() ? placedOf(widget->gameObject()) : nullptr;
  if (!placed || touch.phase == input::Phase::Canceled) {
    if (widget) widget->cancelPress();
    presses_.erase(press);
    return;
  }
  if (!touch.isOver()) return widget->movePress(touch.position, placed->rect);
  // Erased before endPress, so code run by the release finds the press already gone. `widget` was
  // copied out earlier because the erase destroys the entry that `press` points to.
  presses_.erase(press);
  widget->endPress(touch.position, placed->rect);
}

void UiSystem::dropLostPresses(const input::Input& in) {
  std::erase_if(presses_, [&](const Press& p) {
    if (in.touch(p.touchId)) return false;
    if (p.widget) p.widget->cancelPress();
    return true;
  });
}

// A key reaches only a button a touch could reach: one that a dialog
// covers (the fire button behind the pause dialog) is left alone.
void UiSystem::clickShortcuts(const input::Input& in) {
  // Clicks wait until the walk is over, because a click handler may cause a new layout, which
  // would refill placed_ under the loop. The Refs let a button destroyed by an earlier click be
  // skipped.
  std::vector<Ref<Button>> due;
  for (const Placed& p : placed_) {
    auto* button = p.object->getComponent<Button>();
    if (!button) continue;
    const bool key = button->shortcut && in.keyPressed(*button->shortcut);
    const bool pad = button->gamepadButton && in.buttonPressed(*button->gamepadButton);
    if (!key && !pad) continue;
    bool blocked = false;
    const Vec2 centre{p.rect.x + p.rect.width / 2, p.rect.y + p.rect.height / 2};
    // This also rules out a disabled or non-interactable button, since topmostAt does not return
    // those.
    if (topmostAt(centre, blocked) == button) due.emplace_back(button);
  }
  for (const Ref<Button>& button : due)
    if (button) button->click();
}

}  // namespace engine::ui

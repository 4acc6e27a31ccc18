#pragma once
// The retained UI of a world: lays out its canvases, draws them into the
// GUI pass and hands them pointer, key and pad input. Made by the first
// canvas that is enabled; lives as long as its world.
//
// Input, each frame in the UiDispatch hook, after the input layer has
// applied what was fed and the ad overlay has claimed its taps (input.h
// lists who reads touches in what order):
//   1. A touch that begins and is not claimed yet goes first to an open
//      dropdown's list, then to the topmost widget under it that takes
//      touches: an interactable selectable (its press begins) or a blocker
//      (a selectable that is not interactable, an image that is a raycast
//      target; nothing happens). Either way the touch is claimed for the UI.
//      A touch on nothing is left for the joysticks and the look control.
//   2. A pressed widget follows its touch: a slider drags, and the release
//      clicks a button if it is still over it. A widget that goes away
//      while pressed is let go without a click.
//   3. Buttons whose shortcut key or gamepad button went down this frame
//      click, back to front, unless something that takes touches covers
//      their centre (a dialog over the fire button).

#include <vector>

#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

class Canvas;
class Dropdown;
class Selectable;

// One active widget object as laid out this frame.
struct Placed {
  GameObject* object = nullptr;
  Rect rect;          // screen pixels
  float scale = 1;    // screen pixels per canvas unit
  std::size_t canvas = 0;  // index into the frame's canvases, back to front
  Dropdown* dropdown = nullptr;  // the object's, found once as it is placed
};

class UiSystem : public WorldService {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The current world's UI, made on first use; null with no world.
  static UiSystem* current();

  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

  // Lays out every active root canvas now: the objects back to front.
  const std::vector<Placed>& layout();
  // Where an active object under a canvas sits now, in screen pixels.
  const Placed* find(const GameObject& object);

  // The two frame steps (also run by the hooks).
  void draw();
  void dispatchInput();

 private:
  struct Press {
    int touchId = 0;
    Ref<Selectable> widget;
  };

  std::vector<Canvas*> orderedCanvases();
  const Placed* placedOf(const GameObject& object) const;  // in the last layout
  void placeTree(GameObject& object, const Rect& parentUnits, float scale, std::size_t canvas);
  void drawCanvasLists(std::size_t first, std::size_t last);

  void beginTouch(input::Input& in, const input::Touch& touch);
  bool offerToOpenDropdowns(const input::Touch& touch);
  Selectable* topmostAt(Vec2 at, bool& blocked);
  void followTouch(const input::Touch& touch);
  void dropLostPresses(const input::Input& in);
  void clickShortcuts(const input::Input& in);

  World& world_;
  World::HookId inputHook_ = 0;
  World::HookId drawHook_ = 0;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Placed> placed_;
  std::vector<Ref<Dropdown>> openDropdowns_;  // this frame's, back to front
  std::vector<Press> presses_;
};

}  // namespace engine::ui

/*
 * Sorts SDL events by device and passes them on as Input calls, translating keys, buttons and axes
 * through the tables below. It keeps just the state needed to read later events: which finger has
 * which slot, whether the mouse button is down, and which gamepad is open. Fingers and mouse
 * arrive in different units and both leave as drawable pixels. A gamepad's axes and buttons count
 * only after its added event has opened it, and forgetTouches() belongs with Input::releaseAll()
 * so that both sides drop their touches together.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <cmath>

#include "platform/log/log.h"
#include "platform/render/screen.h"

namespace engine::input {
namespace {

// Scancodes name a key's physical place, so the WASD block keeps its shape on other keyboard
// layouts.
struct KeyBinding {
  SDL_Scancode scancode;
  Key key;
};

constexpr KeyBinding kKeys[] = {
    {SDL_SCANCODE_W, Key::W},           {SDL_SCANCODE_A, Key::A},          {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_D, Key::D},           {SDL_SCANCODE_UP, Key::Up},        {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},     {SDL_SCANCODE_RIGHT, Key::Right},  {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_G, Key::G},           {SDL_SCANCODE_R, Key::R},          {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_RETURN, Key::Return}, {SDL_SCANCODE_KP_ENTER, Key::Return}, {SDL_SCANCODE_F3, Key::F3},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
};

struct ButtonBinding {
  SDL_GameControllerButton sdl;
  Button button;
};

// The triggers are absent because SDL reports them as axes; Input derives their button state from
// the axis value.
constexpr ButtonBinding kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, Button::South},
    {SDL_CONTROLLER_BUTTON_B, Button::East},
    {SDL_CONTROLLER_BUTTON_X, Button::West},
    {SDL_CONTROLLER_BUTTON_Y, Button::North},
    {SDL_CONTROLLER_BUTTON_BACK, Button::Back},
    {SDL_CONTROLLER_BUTTON_START, Button::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Button::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Button::RightShoulder},
};

struct AxisBinding {
  SDL_GameControllerAxis sdl;
  Axis axis;
  float sign;  // SDL's sticks point down for +y; ours point up
};

// Triggers run from 0 to 32767 in SDL, so with sign 1 they land in 0..1.
constexpr AxisBinding kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, Axis::LeftX, 1},
    {SDL_CONTROLLER_AXIS_LEFTY, Axis::LeftY, -1},
    {SDL_CONTROLLER_AXIS_RIGHTX, Axis::RightX, 1},
    {SDL_CONTROLLER_AXIS_RIGHTY, Axis::RightY, -1},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, Axis::LeftTrigger, 1},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Axis::RightTrigger, 1},
};

// As the stick reads: the joystick that listens applies its own round dead
// zone (one per axis here would snap gentle diagonals to the axes).
float stickValue(Sint16 raw, float sign) { return std::fmax(-1.0f, static_cast<float>(raw) / 32767.0f) * sign; }

// SDL gives finger positions as 0..1 of the window: 0.5 across a 1920 pixel wide screen is 960.
Vec2 fingerPixels(const SDL_TouchFingerEvent& finger) {
  return {finger.x * static_cast<float>(Screen::width()), finger.y * static_cast<float>(Screen::height())};
}

}  // namespace

SdlInputFeed::~SdlInputFeed() {
  if (controller_) SDL_GameControllerClose(controller_);
}

// The event's type tells which member of the SDL_Event union is valid, so each helper must get
// only the types listed for it here.
void SdlInputFeed::feed(const SDL_Event& event, Input& input, float windowToPixels) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return feedFinger(event, input);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      return feedMouse(event, input, windowToPixels);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return feedKey(event, input);
    case SDL_TEXTINPUT:
      return input.typeText(event.text.text);
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return feedController(event, input);
    default:
      return;
  }
}

void SdlInputFeed::followTextInput(const Input& input) {
  // Acts only when the wish and SDL's state differ, so calling this every frame does not restart
  // text input.
  if (input.textInputWanted() == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  if (input.textInputWanted()) SDL_StartTextInput();
  else SDL_StopTextInput();
}

// A finger or button still down afterwards has its motion dropped here until it goes down anew.
void SdlInputFeed::forgetTouches() {
  fingers_ = {};
  mouseDown_ = false;
}

// The slot's index serves as the touch id, so it must not change while the finger is down. If
// fingers in slots 0 and 1 are down and the first lifts, the next finger gets 0 and the other
// keeps 1. The search for an existing slot comes first, so a repeated down does not take a second
// one.
int SdlInputFeed::fingerSlot(std::int64_t touchId, std::int64_t fingerId, bool create) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (fingers_[i].used && fingers_[i].touchId == touchId && fingers_[i].fingerId == fingerId) return i;
  if (!create) return -1;
  for (int i = 0; i < kMaxFingers; ++i)
    if (!fingers_[i].used) {
      fingers_[i] = {touchId, fingerId, true};
      return i;
    }
  log::warningOnce("too-many-fingers", "more than ", kMaxFingers, " fingers at once: the extra ones are ignored");
  return -1;
}

void SdlInputFeed::feedFinger(const SDL_Event& event, Input& input) {
  const SDL_TouchFingerEvent& f = event.tfinger;
  // Only a down may take a slot; motion or up from an unknown or surplus finger gets -1.
  const int id = fingerSlot(f.touchId, f.fingerId, event.type == SDL_FINGERDOWN);
  // This must stop here: -1 is also kMouseTouchId, so passing it on would move the mouse's touch.
  if (id < 0) return;
  const Vec2 at = fingerPixels(f);
  if (event.type == SDL_FINGERDOWN) return input.touchDown(id, at);
  if (event.type == SDL_FINGERMOTION) return input.touchMove(id, at);
  input.touchUp(id, at);
  // Freed only after the up is fed, so a later finger reusing this id queues its down behind it.
  fingers_[static_cast<std::size_t>(id)].used = false;
}

void SdlInputFeed::feedMouse(const SDL_Event& event, Input& input, float windowToPixels) {
  // Touch screens also report each finger as a mouse: the finger already counts.
  if (event.type == SDL_MOUSEMOTION) {
    // Motion without the left button held is hovering, which has no touch to move.
    if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
    input.touchMove(kMouseTouchId, Vec2(event.motion.x, event.motion.y) * windowToPixels);
    return;
  }
  const SDL_MouseButtonEvent& b = event.button;
  if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
  const Vec2 at = Vec2(b.x, b.y) * windowToPixels;
  mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
  if (mouseDown_) input.touchDown(kMouseTouchId, at);
  else input.touchUp(kMouseTouchId, at);
}

void SdlInputFeed::feedKey(const SDL_Event& event, Input& input) {
  // Auto-repeat sends further downs for a key that is already held.
  if (event.key.repeat) return;
  // The table is searched to its end; both Enter keys lead to Key::Return.
  for (const KeyBinding& binding : kKeys)
    if (binding.scancode == event.key.keysym.scancode) input.setKey(binding.key, event.type == SDL_KEYDOWN);
}

void SdlInputFeed::feedController(const SDL_Event& event, Input& input) {
  // Here `which` is a device index, while in the removed, axis and button events it is an instance
  // id. The two are not interchangeable.
  if (event.type == SDL_CONTROLLERDEVICEADDED) return openController(event.cdevice.which);
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    // An unplugged gamepad sends no more releases, so a held stick or button would stay as it was.
    // This lets go of keys and touches too, and must come before closeController() resets the id
    // it is compared with.
    if (event.cdevice.which == controllerId_) input.releaseAll();
    return closeController(event.cdevice.which);
  }
  if (event.type == SDL_CONTROLLERAXISMOTION) {
    // With no gamepad open controllerId_ is -1, which no real instance id equals.
    if (event.caxis.which != controllerId_) return;
    for (const AxisBinding& binding : kAxes)
      if (binding.sdl == event.caxis.axis) input.setAxis(binding.axis, stickValue(event.caxis.value, binding.sign));
    return;
  }
  if (event.cbutton.which != controllerId_) return;
  for (const ButtonBinding& binding : kButtons)
    if (binding.sdl == event.cbutton.button) input.setButton(binding.button, event.type == SDL_CONTROLLERBUTTONDOWN);
}

void SdlInputFeed::openController(int deviceIndex) {
  if (controller_) return;  // one gamepad plays
  controller_ = SDL_GameControllerOpen(deviceIndex);
  if (!controller_) {
    log::warning("gamepad ", deviceIndex, " could not be opened: ", SDL_GetError());
    return;
  }
  // Device indices shift as gamepads come and go; the instance id stays the same while this one is
  // connected, so later events are matched by it.
  controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
  log::info("gamepad: ", SDL_GameControllerName(controller_));
}

// Another gamepad's removal changes nothing. Clearing the pointer lets the next added event open a
// gamepad and keeps the destructor from closing this one twice.
void SdlInputFeed::closeController(std::int32_t instanceId) {
  if (!controller_ || instanceId != controllerId_) return;
  SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  controllerId_ = -1;
}

}  // namespace engine::input

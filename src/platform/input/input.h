#pragma once
// The one input layer. The window feeds it touches (the mouse is one more
// touch), keys and a gamepad; tests and the autoplay bot feed the same
// calls. What is fed queues up and applies at the start of the next frame,
// so every reader sees one steady picture during a frame.
//
// Touches go to one reader each, in this order: the ad overlay and then UI
// widgets (they claim in the AdsDelivery and UiDispatch hooks, World's
// FrameHook), then the joysticks (in Update), then look controls
// (in LateUpdate). A reader claims a touch when it begins; a claimed touch
// never feeds another reader, so a touch that begins on a button never
// also moves a joystick.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/world.h"

namespace engine::input {

enum class Phase { Began, Moved, Stationary, Ended, Canceled };
enum class Owner { None, Ui, Joystick, Look };

// The mouse's left button, as a touch.
inline constexpr int kMouseTouchId = -1;

struct Touch {
  int id = 0;  // stable while the finger is down
  Phase phase = Phase::Began;
  Vec2 position{0, 0};       // screen pixels from the top-left corner
  Vec2 startPosition{0, 0};  // where it began
  Vec2 delta{0, 0};          // moved since the previous frame
  Owner owner = Owner::None;

  bool isOver() const { return phase == Phase::Ended || phase == Phase::Canceled; }
};

// Escape, like the gamepad's Back button, also presses the device's back
// key (Device::backPressed) in the frame it goes down.
enum class Key { W, A, S, D, Up, Down, Left, Right, Space, G, R, Escape, Return, F3, Backspace, Count };
// Sticks -1..1 with y up; triggers 0..1.
enum class Axis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline bool isTrigger(Axis axis) { return axis == Axis::LeftTrigger || axis == Axis::RightTrigger; }
// The triggers also read as buttons, down past half their travel.
enum class Button { South, East, West, North, Back, Start, LeftShoulder, RightShoulder, LeftTrigger, RightTrigger, Count };

class Input : public WorldService {
 public:
  explicit Input(World& world);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The current world's input, made on first use; null with no world.
  static Input* current();

  // --- feeding. Positions or values that are NaN or infinite are dropped.
  void touchDown(int id, Vec2 position);  // a second down for a live id moves it
  void touchMove(int id, Vec2 position);  // ignored for an id that is not down
  void touchUp(int id, Vec2 position);
  void touchCancel(int id);
  void setKey(Key key, bool down);
  void setAxis(Axis axis, float value);  // clamped to the axis's range
  void setButton(Button button, bool down);
  // Text typed (UTF-8, as the system's keyboard composed it); it shows in
  // typedText() for the next frame.
  void typeText(std::string_view utf8);
  // Focus lost: every touch is cancelled, every key and button is released
  // and the sticks return to centre.
  void releaseAll();

  // --- reading, during a frame.
  // This frame's touches in the order they began; an ended or cancelled one
  // shows for one frame. A touch that begins and ends between two frames
  // shows as Began in one frame and Ended in the next, so taps are seen.
  std::span<const Touch> touches() const { return touches_; }
  const Touch* touch(int id) const;
  // The touch is now `owner`'s: true when it was free or already `owner`'s.
  bool claim(int id, Owner owner);

  bool keyHeld(Key key) const { return keys_[index(key)].held; }
  bool keyPressed(Key key) const { return keys_[index(key)].pressed; }    // went down this frame
  bool keyReleased(Key key) const { return keys_[index(key)].released; }  // went up this frame
  float axis(Axis axis) const { return axes_[index(axis)]; }
  bool buttonHeld(Button button) const { return buttons_[index(button)].held; }
  bool buttonPressed(Button button) const { return buttons_[index(button)].pressed; }

  // This frame's typed text; empty in most frames.
  const std::string& typedText() const { return typed_; }
  // A text field being edited asks for text input (the on-screen keyboard
  // on a phone); the window follows it.
  void setTextInputWanted(bool on) { textInputWanted_ = on; }
  bool textInputWanted() const { return textInputWanted_; }
  // Engine internal: applies what was fed (run at FrameStart).
  void beginFrame();

  // --- recording and playing back what was fed.
  // One call of the feeding functions above, as it waits for the next frame.
  struct Fed {
    enum class Kind : std::uint8_t { Down, Move, Up, Cancel, Key, Axis, Button } kind;
    int id = 0;  // touch id, or the key, axis or button index
    Vec2 position{0, 0};
    float value = 0;  // axis value, or 1/0 for down/up
    friend bool operator==(const Fed&, const Fed&) = default;
  };
  // What waits for the next frame, in the order it was fed, and the text
  // typed meanwhile: read just before the frame begins (an InputFrame hook
  // placed Before), it is all this layer takes in that frame.
  std::span<const Fed> queued() const { return queue_; }
  const std::string& queuedText() const { return typedQueue_; }
  // releaseAll() ran since the last frame began: what waited was dropped.
  bool droppedSinceLastFrame() const { return dropped_; }
  // Feeds what queued(), queuedText() and droppedSinceLastFrame() said
  // before a recorded frame, so this layer takes it as it did then.
  void feedRecorded(std::span<const Fed> events, std::string_view text, bool dropWaitingFirst);

 private:
  struct Switch {
    bool held = false, pressed = false, released = false;
  };
  template <class E> static std::size_t index(E e) { return static_cast<std::size_t>(e); }

  Touch* findTouch(int id);
  void ageTouches();
  // False when the event must wait for the next frame.
  bool apply(const Fed& fed);
  bool waitsBehind(const Fed& fed) const;
  static bool sameSubject(const Fed& a, const Fed& b);  // the same touch, key or button
  void applyTouch(const Fed& fed);
  static void press(Switch& s, bool down);
  void pressTrigger(Axis axis, float value);
  static constexpr float kTriggerDown = 0.5f;  // share of a trigger's travel
  void pressDeviceBack();

  World& world_;
  World::HookId hook_ = 0;
  std::vector<Fed> queue_, later_, pending_;
  std::vector<Touch> touches_;
  std::array<Switch, static_cast<std::size_t>(Key::Count)> keys_{};
  std::array<float, static_cast<std::size_t>(Axis::Count)> axes_{};
  std::array<Switch, static_cast<std::size_t>(Button::Count)> buttons_{};
  std::string typedQueue_, typed_;
  bool textInputWanted_ = false;
  bool raisedBack_ = false;  // this layer set the device's back key last frame
  bool dropped_ = false;     // releaseAll() since the last frame began
};

}  // namespace engine::input

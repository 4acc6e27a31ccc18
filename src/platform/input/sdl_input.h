#pragma once
// Turns SDL's events into the input layer's calls: fingers as touches
// (SDL's touch and finger ids mapped to small ints from 0), the mouse's
// left button as the touch kMouseTouchId, the keyboard and the first
// gamepad (SDL_GameController). Owned by the window.

#include <array>
#include <cstdint>

#include "platform/input/input.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine::input {

class SdlInputFeed {
 public:
  SdlInputFeed() = default;
  ~SdlInputFeed();
  SdlInputFeed(const SdlInputFeed&) = delete;
  SdlInputFeed& operator=(const SdlInputFeed&) = delete;

  // Feeds `event` to `input` when it is an input event. `windowToPixels`
  // scales window coordinates (mouse) to drawable pixels (HiDPI).
  void feed(const SDL_Event& event, Input& input, float windowToPixels);
  // Starts or stops the system's text input (the on-screen keyboard) as
  // the input layer wants it.
  void followTextInput(const Input& input);
  // Forgets fingers and mouse state after focus loss (Input::releaseAll
  // has cancelled their touches).
  void forgetTouches();

  // Most fingers held at once; more are ignored.
  static constexpr int kMaxFingers = 10;

 private:
  struct Finger {
    std::int64_t touchId = 0, fingerId = 0;
    bool used = false;
  };
  int fingerSlot(std::int64_t touchId, std::int64_t fingerId, bool create);
  void feedFinger(const SDL_Event& event, Input& input);
  void feedMouse(const SDL_Event& event, Input& input, float windowToPixels);
  void feedKey(const SDL_Event& event, Input& input);
  void feedController(const SDL_Event& event, Input& input);
  void openController(int deviceIndex);
  void closeController(std::int32_t instanceId);

  std::array<Finger, kMaxFingers> fingers_{};
  bool mouseDown_ = false;
  _SDL_GameController* controller_ = nullptr;
  std::int32_t controllerId_ = -1;
};

}  // namespace engine::input

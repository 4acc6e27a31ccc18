#pragma once
// What core asks of the sound controller, which stands above it: the
// controller of the run listens from its Awake; with none alive nothing
// plays. Static, like the menus' other relays.

#include "platform/core/event.h"

struct SoundRelay {
  static inline engine::Event<> buttonClick;   // the button click (silent while sound is off)
  static inline engine::Event<bool> musicSet;  // the music setting changed; true: on
};

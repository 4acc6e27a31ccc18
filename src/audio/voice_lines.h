#pragma once
// Tells who shows subtitles that a voice began: the asset path of its
// clip. Raised by the sound components as a voice-over or a kill voice
// starts to play.

#include <string_view>

#include "platform/core/event.h"

struct VoiceLines {
  static inline engine::Event<std::string_view> spoken;
};

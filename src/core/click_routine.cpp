#include "core/click_routine.h"

#include "core/sound_relay.h"

engine::Routine clickThenWait() {
  SoundRelay::buttonClick.raise();
  co_await engine::WaitForSeconds(kClickWaitSeconds);
}

#include "core/click_routine.h"

#include "audio/sound_controller.h"
#include "core/game_controller.h"

engine::Routine clickThenWait() {
  if (Sound_Controller* sound = Game_Controller::Instance().ref_soundController.get()) sound->_BtnSound();
  co_await engine::WaitForSeconds(kClickWaitSeconds);
}

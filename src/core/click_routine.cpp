#include "core/click_routine.h"

#include "audio/sound_controller.h"
#include "core/game_controller.h"

// clang 14 cannot place its function-type check (-fsanitize=function) in the
// split parts of a free coroutine once coverage instrumentation is on too
// ("cannot represent a difference across sections"). The routine is never
// called through a function pointer, so the check would guard nothing here.
#if defined(__clang__)
#define NO_FUNCTION_TYPE_CHECK [[clang::no_sanitize("function")]]
#else
#define NO_FUNCTION_TYPE_CHECK
#endif

NO_FUNCTION_TYPE_CHECK engine::Routine clickThenWait() {
  if (Sound_Controller* sound = Game_Controller::Instance().ref_soundController.get()) sound->_BtnSound();
  co_await engine::WaitForSeconds(kClickWaitSeconds);
}

#include "core/click_routine.h"

#include "core/sound_relay.h"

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
  SoundRelay::buttonClick.raise();
  co_await engine::WaitForSeconds(kClickWaitSeconds);
}

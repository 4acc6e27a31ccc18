/*
 * Logs the frame count and the clocks again and again, through a repeating call set up at the
 * start.
 */
#include "app/loop_monitor.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(LoopMonitor) {
  r.field("interval", &LoopMonitor::interval);
  r.op("Report", &LoopMonitor::Report);
}

void LoopMonitor::Start() {
  if (interval <= 0) interval = 1.0f;
  // The call goes by name, so this text must match the registered operation.
  invokeRepeating("Report", interval, interval);
}

void LoopMonitor::Report() {
  engine::log::info(gameObject().name(), ": frame ", engine::Time::frameCount(), ", game time ", engine::Time::time(),
                    " s, real time ", engine::Time::realtimeSinceStartup(), " s");
}

/*
 * Runs two effects that end themselves: a splash that plays a voice, fades its images and switches
 * its object off, and a bullet that flies forward and is destroyed.
 */
#include "actors/damage_feedback.h"

#include "audio/sound_controller.h"
#include "core/game_controller.h"
#include "core/player_options.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"
#include "platform/ui/widgets.h"

ENGINE_REFLECT(DamageSplash) {
  r.field("rf_imgs", &DamageSplash::rf_imgs);
  r.op("DisableMe", &DamageSplash::DisableMe);
}

void DamageSplash::OnEnable() {
  if (Sound_Controller* sound = Game_Controller::Instance().ref_soundController.get()) sound->playDeathVoice();
  // Reduced motion: the hit is heard, the screen does not flash.
  const bool flash = !playerOptions().reducedMotion;
  for (auto& holder : rf_imgs)
    if (holder)
      if (auto* image = holder->getComponent<engine::ui::Image>()) {
        if (flash) image->crossFadeAlpha(0.1f, 3, true);
        else image->crossFadeAlpha(0, 0, true);
      }
  invoke("DisableMe", 2);
}

void DamageSplash::DisableMe() { gameObject().setActive(false); }

ENGINE_REFLECT(Bullet) {}

void Bullet::Start() { startTime = static_cast<float>(engine::Time::realtimeSinceStartup()); }

void Bullet::Update() {
  // Age counts in real time but the move below uses the frame's delta, so slowed game time
  // shortens the path. At normal speed it is about 1.6 units: 0.8 a second for 2 s.
  if (engine::Time::realtimeSinceStartup() - startTime >= 2) {
    world().destroy(gameObject());
    return;
  }
  transform().translate(engine::axis::forward * (0.8f * engine::Time::deltaTime()));
}

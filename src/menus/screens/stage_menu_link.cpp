/*
 * Plays the click, stops the background source if there is one, then loads the named scene, which
 * also happens when no sound controller exists.
 */
#include "menus/screens/stage_menu_link.h"

#include "audio/sound_controller.h"
#include "core/game_controller.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

ENGINE_REFLECT(StageMenuLink) {
  r.field("sceneName", &StageMenuLink::sceneName);
  r.op("Open", &StageMenuLink::Open);
}

void StageMenuLink::Open() {
  if (Sound_Controller* sound = Game_Controller::Instance().ref_soundController.get()) {
    sound->_BtnSound();
    if (sound->ref_AudioSourceBG) sound->ref_AudioSourceBG->stop();
  }
  engine::World::current()->loadScene(sceneName);
}

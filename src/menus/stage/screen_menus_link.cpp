/*
 * Plays the click, destroys the sound object and then loads the target scene; the click comes
 * first because it is looked up on that same object.
 */
#include "menus/stage/screen_menus_link.h"

#include "menus/stage/panel_tweens.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

ENGINE_REFLECT(ScreenMenusLink) {
  r.field("sceneName", &ScreenMenusLink::sceneName);
  r.op("Open", &ScreenMenusLink::Open);
}

void ScreenMenusLink::Open() {
  stage::clickSound();
  engine::World& world = *engine::World::current();
  if (engine::GameObject* sound = engine::GameObject::find("SoundController")) world.destroy(*sound);
  world.loadScene(sceneName);
}

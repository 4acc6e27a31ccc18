/*
 * Start sets a timer that calls LoadNextScene by name, so the string must match the op registered
 * here.
 */
#include "menus/screens/splash_settings.h"

#include "platform/audio/audio.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

ENGINE_REFLECT(Splash_settings) {
  r.field("ref_source", &Splash_settings::ref_source);
  r.op("LoadNextScene", &Splash_settings::LoadNextScene);
}

void Splash_settings::Start() { invoke("LoadNextScene", kSplashSeconds); }

void Splash_settings::LoadNextScene() { engine::World::current()->loadScene("Main_MenuS"); }

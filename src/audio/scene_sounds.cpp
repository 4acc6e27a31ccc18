#include "audio/scene_sounds.h"

#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(Starting_Voices) { r.op("playVoices", &Starting_Voices::playVoices); }

ENGINE_REFLECT(SoundHandler) {}

void Starting_Voices::Start() { invoke("playVoices", kDelay); }

void Starting_Voices::playVoices() {
  if (auto* source = gameObject().getComponent<engine::AudioSource>()) source->play();
}

void SoundHandler::Start() {
  if (auto* source = gameObject().getComponent<engine::AudioSource>()) source->volume = 1;
}

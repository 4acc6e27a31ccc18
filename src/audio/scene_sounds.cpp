/*
 * Two small Start handlers: one queues its voice by operation name, the other sets a volume;
 * without an audio source neither makes a change.
 */
#include "audio/scene_sounds.h"

#include "audio/voice_lines.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

// Start passes this name to invoke as a string, so the two must match.
ENGINE_REFLECT(Starting_Voices) { r.op("playVoices", &Starting_Voices::playVoices); }

ENGINE_REFLECT(SoundHandler) {}

void Starting_Voices::Start() { invoke("playVoices", kDelay); }

void Starting_Voices::playVoices() {
  auto* source = gameObject().getComponent<engine::AudioSource>();
  if (!source) return;
  source->play();
  VoiceLines::spoken.raise(source->clip.path);
}

void SoundHandler::Start() {
  if (auto* source = gameObject().getComponent<engine::AudioSource>()) source->volume = 1;
}

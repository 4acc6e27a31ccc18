/*
 * Counts a timer down while the player moves and plays one random clip whenever it runs out.
 */
#include "actors/foot_manager.h"

#include "actors/movement_controls.h"
#include "platform/audio/audio_clip_codec.h"
#include "platform/core/random.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(Foot_Manager) {
  r.field("ref_audio_Clips", &Foot_Manager::ref_audio_Clips);
  r.field("ref_AudioSource", &Foot_Manager::ref_AudioSource);
  r.field("time", &Foot_Manager::time);
}

void Foot_Manager::Update() {
  const LeftMovement* movement = gameObject().getComponent<LeftMovement>();
  if (!movement || !movement->isMoving) return;
  time -= engine::Time::deltaTime();
  if (time > 0) return;
  playStep();
  // Set anew, not added to, so a long frame's overshoot is dropped: from -0.05 the next step still
  // waits the full 0.34 s. It restarts even if playStep had no source or clips.
  time = kStepInterval;
}

void Foot_Manager::playStep() {
  if (!ref_AudioSource || ref_audio_Clips.empty()) return;
  const int pick = engine::Random::rangeExclusive(0, static_cast<int>(ref_audio_Clips.size()));
  ref_AudioSource->playOneShot(ref_audio_Clips[static_cast<std::size_t>(pick)]);
}

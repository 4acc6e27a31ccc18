/*
 * Reads and writes the player's sensitivity, sound and music settings directly in the stored keys,
 * with no copy kept here. The sound and music setters also raise a relay event, so the change is
 * heard at once.
 */
#include "core/constants.h"

#include "core/game_controller.h"
#include "core/keys.h"
#include "core/single_instance.h"
#include "core/sound_relay.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(Constants) {
  r.op("_Set_Sensitivity_Bar", &Constants::_Set_Sensitivity_Bar);
  r.op("_Set_Sound_Status", &Constants::_Set_Sound_Status);
  r.op("_Set_Music_Status", &Constants::_Set_Music_Status);
}

void Constants::Awake() {
  // An instance that fails the claim must not put itself in the hub's reference.
  if (!claimSingleInstance(_instance, *this)) return;
  Game_Controller::Instance().ref_Constants = this;
}

void Constants::_Set_Sensitivity_Bar(float value) { keys::write(keys::Rotation_Sensitivity, value); }

float Constants::_Get_Sensitivity_Bar() const { return keys::read(keys::Rotation_Sensitivity); }

void Constants::_Set_Sound_Status(int soundValue) {
  keys::write(keys::SoundValue, soundValue > 1 ? 1 : soundValue);
  // The click itself stays silent when the new setting is off.
  SoundRelay::buttonClick.raise();
}

bool Constants::_Get_Sound_Status() const { return keys::read(keys::SoundValue) == 0; }

void Constants::_Set_Music_Status(int musicValue) {
  const int stored = musicValue > 1 ? 1 : musicValue;
  // Stored before the event, so a listener that reads the key finds the new value. The event
  // carries true for on, where the key holds 0.
  keys::write(keys::MusicValue, stored);
  SoundRelay::musicSet.raise(stored == 0);
}

bool Constants::_Get_Music_Status() const { return keys::read(keys::MusicValue) == 0; }

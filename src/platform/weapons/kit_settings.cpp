/*
 * Holds the single settings object of the weapon kits, built on first use, and applies its sound
 * hook.
 */
#include "platform/weapons/kit_settings.h"

#include "platform/audio/audio.h"

namespace engine {

WeaponKitSettings& weaponKitSettings() {
  static WeaponKitSettings settings;
  return settings;
}

void applyBulletKitSound(AudioSource* source) {
  const auto& soundOn = weaponKitSettings().bulletKitSoundOn;
  if (source && soundOn) source->mute = !soundOn();
}

}  // namespace engine

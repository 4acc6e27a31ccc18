#pragma once
// The two settings the game decides for the weapon kits, filled once at
// start-up by the game's component registration. The kits never read the
// preference store themselves; an unset hook leaves the kit's own value.
//
// The per-component hooks (firing, what a rifle round kills, a damage
// handler's death report, a hit receiver's hit) are virtual operations of
// the kits' classes instead: the game derives from them.

#include <functional>

#include "platform/core/math.h"

namespace engine {

class AudioSource;

struct WeaponKitSettings {
  // Asked by the bullet kit's gun, bullets and hit sounds when first active,
  // after their own start-up: false mutes their audio source.
  std::function<bool()> bulletKitSoundOn;
  // Asked by the touch look when first active: its sensitivity, horizontal
  // and vertical (a negative vertical one inverts the pitch).
  std::function<Vec2()> lookSensitivity;
};

WeaponKitSettings& weaponKitSettings();

// Mutes `source` (when present) unless the bullet kit may sound.
void applyBulletKitSound(AudioSource* source);

}  // namespace engine

/*
 * Builds a fresh record from the stored keys on each call: switches are true for any nonzero
 * integer, and numbers pass through one range check. The caller gets a snapshot that later key
 * writes do not change.
 */
#include "core/player_options.h"

#include <algorithm>
#include <cmath>

#include "core/keys.h"

float withinRange(float value, OptionRange range, float fallback) {
  // NaN compares false with both bounds, so clamp would hand it back unchanged.
  if (std::isnan(value)) return fallback;
  return std::clamp(value, range.min, range.max);
}

namespace {
// The key's absent value doubles as the NaN fallback. A stored stick size of 3 comes out as 1.6.
float stored(const keys::FloatKey& key, OptionRange range) { return withinRange(keys::read(key), range, key.absent); }
bool flag(const keys::IntKey& key) { return keys::read(key) != 0; }
}  // namespace

PlayerOptions playerOptions() {
  PlayerOptions o;
  o.fixedSticks = flag(keys::JoystickFixed);
  o.stickSize = stored(keys::JoystickSize, kStickSizeRange);
  o.deadZone = stored(keys::JoystickDeadZone, kDeadZoneRange);
  o.touchLookScale = stored(keys::TouchLookSensitivity, kLookScaleRange);
  o.stickLookScale = stored(keys::StickLookSensitivity, kLookScaleRange);
  o.invertLook = flag(keys::InvertLook);
  o.autoFire = flag(keys::AutoFire);
  o.aimAssist = flag(keys::AimAssist);
  o.musicVolume = stored(keys::MusicVolume, kVolumeRange);
  o.effectsVolume = stored(keys::EffectsVolume, kVolumeRange);
  o.voiceVolume = stored(keys::VoiceVolume, kVolumeRange);
  o.reducedMotion = flag(keys::ReducedMotion);
  return o;
}

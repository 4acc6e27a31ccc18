#pragma once
// The player's control and comfort options as the game uses them: read
// from their stored keys at every call (the controls screen may change
// them between two battles) and brought into their ranges, so a value
// written by another version or by hand cannot turn a stick off or the
// look backwards. Absent keys read today's behaviour.

struct PlayerOptions {
  bool fixedSticks = false;     // the stick base stays at its rest place
  float stickSize = 1;          // times the scene's ring radius
  float deadZone = 0.12f;       // fraction of the radius
  float touchLookScale = 1;     // times the touch look's stored sensitivity
  float stickLookScale = 1;     // times the right stick's turn and pitch speed
  bool invertLook = false;      // up looks down, for the touch look and the right stick
  bool autoFire = false;
  bool aimAssist = false;
  float musicVolume = 1;        // 0..1
  float effectsVolume = 1;      // 0..1
  float voiceVolume = 1;        // 0..1
  bool reducedMotion = false;   // no screen flash, no camera shake
};

// The ranges the stored values are brought into.
struct OptionRange {
  float min, max;
};
inline constexpr OptionRange kStickSizeRange{0.6f, 1.6f};
inline constexpr OptionRange kDeadZoneRange{0, 0.5f};
inline constexpr OptionRange kLookScaleRange{0.2f, 3};
inline constexpr OptionRange kVolumeRange{0, 1};

PlayerOptions playerOptions();

// `value` inside `range`; NaN gives `fallback`.
float withinRange(float value, OptionRange range, float fallback);

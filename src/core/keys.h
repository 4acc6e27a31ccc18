#pragma once
// Every key the game keeps in the preference store, with its type and the
// value a reader gets while it is absent. One table: the accessors, the
// tests and the tools read it from here. Flags are ints 0/1. Keys are used
// exactly as spelled, typos of the stored data included.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace keys {

struct IntKey {
  std::string_view name;
  int absent;
};
struct FloatKey {
  std::string_view name;
  float absent;
};
struct StringKey {
  std::string_view name;
  std::string_view absent;
};

int read(const IntKey& key);
float read(const FloatKey& key);
std::string read(const StringKey& key);
void write(const IntKey& key, int value);
void write(const FloatKey& key, float value);
void write(const StringKey& key, std::string_view value);
bool present(std::string_view name);

// Keys built from a number (they have no fixed name), by area.
// progression, screen-stack menus
// "Mission" + n + "Levels": open levels of mission n (from 1); absent reads 1.
std::string missionLevelsKey(int mission);
inline constexpr int kMissionLevelsAbsent = 1;

// progression, stage menus (stages 1..7)
// "unloackedLevelsStage01" …: absent reads 0 (the stage menu writes 1 first).
std::string stageUnlockedLevelsKey(int stage);
// "isFromStage01" …
std::string isFromStageKey(int stage);
inline constexpr int kStageCount = 7;

// weapons
// "Weapon_Sub_Item" + i: weapon i of the store (from 0) is owned; absent 0.
std::string weaponSubItemKey(int index);
inline constexpr int kWeaponSubItemAbsent = 0;

// The fixed keys, each once: KEY(type, name, absent value). The constant is
// named as the stored key, letter for letter; the constants below and
// catalogue() are both made from this list.
#define GRIMFIELD_STORED_KEYS(KEY)                                                     \
  /* progression, screen-stack menus */                                                \
  KEY(IntKey, UnlockedMissions, 3)                                                     \
  /* progression, stage menus (stages 1..7) */                                         \
  KEY(IntKey, currentLevel, 0)                                                         \
  KEY(IntKey, missionComplete, 0)                                                      \
  /* economy */                                                                        \
  KEY(IntKey, Gold, 0)                                                                 \
  KEY(IntKey, Gems, 0)                                                                 \
  KEY(IntKey, Armor, 0)                                                                \
  KEY(IntKey, Madikit, 1) /* one free kit until the first change */                    \
  KEY(IntKey, Points, 0)                                                               \
  KEY(IntKey, MedicKits, 0)                                                            \
  KEY(IntKey, health, 0) /* last stage medical pack bought: 0 none, 1..3 */            \
  /* weapons */                                                                        \
  KEY(IntKey, WeaponsId, 0)                                                            \
  KEY(IntKey, unlockedRapture, 0)                                                      \
  KEY(IntKey, unlockedM16, 0)                                                          \
  KEY(IntKey, unlockedShotGun, 0)                                                      \
  KEY(IntKey, unlockedGrenade, 0)                                                      \
  KEY(IntKey, unlockA400, 0)                                                           \
  KEY(IntKey, unlockMP44, 0)                                                           \
  KEY(IntKey, unlockSilencer, 0)                                                       \
  /* settings */                                                                       \
  KEY(IntKey, SoundValue, 0) /* 0 on, 1 off */                                         \
  KEY(IntKey, MusicValue, 0) /* 0 on, 1 off */                                         \
  KEY(FloatKey, Rotation_Sensitivity, 0.5f)                                            \
  KEY(IntKey, enableSound, 0) /* 1 on; the stage sound controller writes 1 first */    \
  KEY(FloatKey, SoundVolume, 1.0f) /* 0..1 */                                          \
  KEY(FloatKey, RotationSenstibity, 2.0f) /* 0..10 */                                  \
  KEY(IntKey, MapOn, 1)                                                                \
  KEY(IntKey, Language, 0) /* 0 en, 1 zh-CN, 2 nl, 3 ja */                             \
  /* scores and achievements */                                                        \
  KEY(IntKey, Score, 0)                                                                \
  KEY(IntKey, HighScore, 0)                                                            \
  KEY(IntKey, AcheivedScoreCounter, 0) /* 0..5 */                                      \
  KEY(IntKey, AcheivedLevelCounter, 0) /* 0..4 */                                      \
  /* advertising */                                                                    \
  KEY(IntKey, removeAds, 0)                                                            \
  /* daily reward */                                                                   \
  KEY(StringKey, FutureDate, "")                                                       \
  KEY(IntKey, CurrentItem, 0)                                                          \
  /* player options: every absent value is what the game did before they existed */    \
  KEY(IntKey, JoystickFixed, 0) /* 0 the stick appears under the thumb, 1 fixed */     \
  KEY(FloatKey, JoystickSize, 1.0f) /* times the scene's ring radius, 0.6..1.6 */      \
  KEY(FloatKey, JoystickDeadZone, 0.12f) /* fraction of the radius, 0..0.5 */          \
  KEY(FloatKey, TouchLookSensitivity, 1.0f) /* times Rotation_Sensitivity, 0.2..3 */   \
  KEY(FloatKey, StickLookSensitivity, 1.0f) /* times the right stick's turn, 0.2..3 */ \
  KEY(IntKey, InvertLook, 0) /* 1: up on the stick or finger looks down */             \
  KEY(IntKey, AutoFire, 0) /* 1: fires while the crosshair is red over an enemy */     \
  KEY(IntKey, AimAssist, 0) /* 1: look slows over an enemy and drifts toward it */     \
  KEY(FloatKey, MusicVolume, 1.0f) /* 0..1, with the stage flow's SoundVolume */       \
  KEY(FloatKey, EffectsVolume, 1.0f) /* 0..1, with the stage flow's SoundVolume */     \
  KEY(FloatKey, VoiceVolume, 1.0f) /* 0..1, with the stage flow's SoundVolume */       \
  KEY(IntKey, ReducedMotion, 0) /* 1: no camera shake, no screen flash */              \
  KEY(IntKey, CrosshairMode, 0) /* 0 red over an enemy, 1 colour-blind: shape too */   \
  KEY(IntKey, DamageArcs, 0) /* 1: arcs at the screen edge toward the striker */       \
  KEY(IntKey, HitMarkers, 0) /* 1: a marker on every hit */                            \
  KEY(IntKey, Subtitles, 0) /* 1: the voices' text on screen */                        \
  KEY(IntKey, LeftHanded, 0) /* 1: the HUD's two halves swapped */                     \
  KEY(StringKey, HudLayout4x3, "") /* "" the default layout; aspect up to 1.5 */       \
  KEY(StringKey, HudLayout16x9, "") /* aspect above 1.5 up to 1.9 */                   \
  KEY(StringKey, HudLayoutWide, "") /* aspect above 1.9 */

#define GRIMFIELD_DECLARE_KEY(type, name, absent) inline constexpr type name{#name, absent};
GRIMFIELD_STORED_KEYS(GRIMFIELD_DECLARE_KEY)
#undef GRIMFIELD_DECLARE_KEY

// Every fixed key of the list, in its order, for tools and tests: name, type and absent value.
using AnyKey = std::variant<IntKey, FloatKey, StringKey>;
const std::vector<AnyKey>& catalogue();

}  // namespace keys

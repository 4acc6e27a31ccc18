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

// --- progression, screen-stack menus ---
inline constexpr IntKey UnlockedMissions{"UnlockedMissions", 3};
// "Mission" + n + "Levels": open levels of mission n (from 1); absent reads 1.
std::string missionLevelsKey(int mission);
inline constexpr int kMissionLevelsAbsent = 1;

// --- progression, stage menus (stages 1..7) ---
// "unloackedLevelsStage01" …: absent reads 0 (the stage menu writes 1 first).
std::string stageUnlockedLevelsKey(int stage);
// "isFromStage01" …
std::string isFromStageKey(int stage);
inline constexpr int kStageCount = 7;
inline constexpr IntKey currentLevel{"currentLevel", 0};
inline constexpr IntKey missionComplete{"missionComplete", 0};

// --- economy ---
inline constexpr IntKey Gold{"Gold", 0};
inline constexpr IntKey Gems{"Gems", 0};
inline constexpr IntKey Armor{"Armor", 0};
inline constexpr IntKey Madikit{"Madikit", 1};  // one free kit until the first change
inline constexpr IntKey Points{"Points", 0};
inline constexpr IntKey MedicKits{"MedicKits", 0};
inline constexpr IntKey health{"health", 0};  // last stage medical pack bought: 0 none, 1..3

// --- weapons ---
// "Weapon_Sub_Item" + i: weapon i of the store (from 0) is owned; absent 0.
std::string weaponSubItemKey(int index);
inline constexpr int kWeaponSubItemAbsent = 0;
inline constexpr IntKey WeaponsId{"WeaponsId", 0};
inline constexpr IntKey unlockedRapture{"unlockedRapture", 0};
inline constexpr IntKey unlockedM16{"unlockedM16", 0};
inline constexpr IntKey unlockedShotGun{"unlockedShotGun", 0};
inline constexpr IntKey unlockedGrenade{"unlockedGrenade", 0};
inline constexpr IntKey unlockA400{"unlockA400", 0};
inline constexpr IntKey unlockMP44{"unlockMP44", 0};
inline constexpr IntKey unlockSilencer{"unlockSilencer", 0};

// --- settings ---
inline constexpr IntKey SoundValue{"SoundValue", 0};  // 0 on, 1 off
inline constexpr IntKey MusicValue{"MusicValue", 0};  // 0 on, 1 off
inline constexpr FloatKey Rotation_Sensitivity{"Rotation_Sensitivity", 0.5f};
inline constexpr IntKey enableSound{"enableSound", 0};  // 1 on; the stage sound controller writes 1 first
inline constexpr FloatKey SoundVolume{"SoundVolume", 1.0f};  // 0..1
inline constexpr FloatKey RotationSenstibity{"RotationSenstibity", 2.0f};  // 0..10
inline constexpr IntKey MapOn{"MapOn", 1};
inline constexpr IntKey Language{"Language", 0};  // 0 en, 1 zh-CN, 2 nl, 3 ja

// --- scores and achievements ---
inline constexpr IntKey Score{"Score", 0};
inline constexpr IntKey HighScore{"HighScore", 0};
inline constexpr IntKey AcheivedScoreCounter{"AcheivedScoreCounter", 0};  // 0..5
inline constexpr IntKey AcheivedLevelCounter{"AcheivedLevelCounter", 0};  // 0..4

// --- advertising ---
inline constexpr IntKey removeAds{"removeAds", 0};

// --- daily reward ---
inline constexpr StringKey FutureDate{"FutureDate", ""};
inline constexpr IntKey CurrentItem{"CurrentItem", 0};

// Every fixed key above, for tools and tests: name, type and absent value.
using AnyKey = std::variant<IntKey, FloatKey, StringKey>;
const std::vector<AnyKey>& catalogue();

}  // namespace keys

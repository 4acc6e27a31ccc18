#pragma once
// The one kill routine of the player's weapons (the centre shot and the
// rifle's rounds), and the tally of reported kills by weapon.

#include <string_view>

#include "platform/scene/world.h"

namespace engine {
class GameObject;
}

enum class KillWeapon { CentreShot, Rifle, DamageHandler, Count };

// The names the copies of the zombie templates bear, by which the weapons
// know what they hit (each weapon knows its own set of them).
namespace zombie_names {
inline constexpr std::string_view kMaleZombie = "MaleZombie(Clone)";
inline constexpr std::string_view kZombie3 = "Zombie_3(Clone)";
inline constexpr std::string_view kDog = "zdog_fbx(Clone)";
inline constexpr std::string_view kZombie4 = "Zombie_4(Clone)";
}  // namespace zombie_names

// Kills reported to the battle controller in this world, by weapon; the
// autoplay summary reads it.
class KillTally : public engine::WorldService {
 public:
  explicit KillTally(engine::World&) {}
  void add(KillWeapon weapon) { ++counts_[static_cast<int>(weapon)]; }
  int of(KillWeapon weapon) const { return counts_[static_cast<int>(weapon)]; }

 private:
  int counts_[static_cast<int>(KillWeapon::Count)] = {};
};

// The box collider of the struck part, or of its root when the part has
// none, is disabled for good: that part takes no more shots.
void closeStruckPart(engine::GameObject& target);

// `target` was hit (a zombie part or its root): the box collider of the
// part, or of the root when the part has none, is disabled for good; the
// next kill earns score; the root's EnemyController dies; the battle
// controller counts the kill. A zombie already going down only loses the
// part's box: false, no kill.
bool killThroughHit(engine::GameObject& target, KillWeapon weapon);

// Both raise the HUD's hit marker for a zombie or gunman struck.
// `target` (a part of a gunman or its root) was hit by the player's centre
// shot or a rifle round: the part's box collider (the root's when the part
// has none) is disabled, the gunman goes down with its death voice. No
// weapon's name rule counts a gunman, so no kill is reported. False when
// `target` is no living gunman.
bool downGunmanThroughHit(engine::GameObject& target);

// Counts one kill of `weapon` with the hub's battle controller, when there is one.
void reportKill(KillWeapon weapon);

// What a battle saw beyond the reported kills, for the autoplay summary.
class BattleTally : public engine::WorldService {
 public:
  explicit BattleTally(engine::World&) {}
  int gunmenDown = 0;
  int peopleHealed = 0;
  int grenadesThrown = 0;
};

// The voice after a kill, on the hub's sound controller when there is one.
enum class KillVoice { Death, Dog };
void playKillVoice(KillVoice voice);

// The region battle's weapon button: the rifle and the weapons bought in
// the stage store, each with its own launcher settings and damage, and the
// zombies' health that the damage wears down.

#include <string>
#include <vector>

#include "actors/enemy_controller.h"
#include "actors/weapon_hooks.h"
#include "menus/stage/stage_grenades.h"
#include "menus/stage/stage_weapons.h"
#include "stage_fixture.h"

namespace {

class StageWeaponsTest : public StageSceneTest {
 protected:
  // The search includes inactive objects, because the button hides itself when the rifle is all
  // there is. Gives null when no root of the scene holds one, so callers assert before using it.
  StageWeapons* weaponButton() {
    for (auto& root : world.activeScene().roots())
      if (auto* found = root->getComponentInChildren<StageWeapons>(true)) return found;
    return nullptr;
  }
  static std::vector<std::string> names(const StageWeapons& w) {
    std::vector<std::string> out;
    for (const StageWeapon& weapon : w.carried()) out.push_back(weapon.name);
    return out;
  }
};

TEST_F(StageWeaponsTest, WithNothingBoughtTheRifleIsAllAndTheButtonHides) {
  load("GamePlayRegion01");
  frame();
  StageWeapons* weapons = weaponButton();
  ASSERT_NE(weapons, nullptr);
  EXPECT_EQ(names(*weapons), (std::vector<std::string>{"Rifle"}));
  EXPECT_FALSE(weapons->gameObject().activeSelf());
  // The launcher takes its damage from the carried list even when the button is hidden and never
  // pressed.
  EXPECT_FLOAT_EQ(weapons->launcher->damage, weapons->carried()[0].damage) << "the rifle's own damage all the same";
}

TEST_F(StageWeaponsTest, ABoughtWeaponIsCarriedAndTheButtonStepsThroughWithEachOnesSettings) {
  engine::Prefs::setInt("unlockedM16", 1);
  engine::Prefs::setInt("unlockedShotGun", 1);
  engine::Prefs::setInt("unlockSilencer", 0);
  load("GamePlayRegion01");
  frame();
  StageWeapons* weapons = weaponButton();
  ASSERT_NE(weapons, nullptr);
  ASSERT_EQ(names(*weapons), (std::vector<std::string>{"Rifle", "M16", "Shotgun"}));
  ASSERT_TRUE(weapons->gameObject().activeInHierarchy());
  engine::RifleLauncher& launcher = *weapons->launcher;
  // The rifle is in hand at the start, so the first click gives entry 1, the second entry 2, and
  // the third wraps round to entry 0.
  for (const StageWeapon& expected : {weapons->carried()[1], weapons->carried()[2], weapons->carried()[0]}) {
    SCOPED_TRACE(expected.name);
    click("Canvas/WeaponButton");
    EXPECT_EQ(weapons->label->text, expected.name);
    EXPECT_FLOAT_EQ(launcher.shotInterval, expected.shotInterval);
    EXPECT_EQ(launcher.magazineSize, expected.magazineSize);
    EXPECT_FLOAT_EQ(launcher.reloadTime, expected.reloadTime);
    EXPECT_FLOAT_EQ(launcher.damage, expected.damage);
    EXPECT_LE(launcher.roundsLeft(), expected.magazineSize) << "no rounds of the last weapon";
    // The switch need not leave a full magazine at once. Running just past the weapon's own reload
    // time lets the reload finish before the count is checked.
    run(expected.reloadTime + 0.1f);
    EXPECT_EQ(launcher.roundsLeft(), expected.magazineSize) << "its own magazine, full";
  }
}

// The region's own zombie and weapons: the shotgun's rounds kill in fewer
// hits than the rifle's.
TEST_F(StageWeaponsTest, TheShotgunKillsARegionsZombieInFewerRoundsThanTheRifle) {
  engine::Prefs::setInt("unlockedShotGun", 1);
  load("GamePlayRegion01");
  frame();
  StageWeapons* weapons = weaponButton();
  ASSERT_NE(weapons, nullptr);
  ASSERT_EQ(names(*weapons), (std::vector<std::string>{"Rifle", "Shotgun"}));
  std::string error;
  engine::TemplateRef zombie = world.templates().get("MaleZombie", error);
  ASSERT_TRUE(zombie) << error;
  // Spawns a fresh zombie, hits it with the weapon's damage until it dies, and returns the number
  // of hits. The rounds go straight to the damage handler, so fire rate, aim and magazine play no
  // part. The cap of 10 ends the loop for a weapon that cannot kill, and the isAlive check then
  // reports it.
  auto roundsToKill = [&](const StageWeapon& weapon) {
    engine::GameObject& z = world.instantiate(*zombie, {0, 0, 60}, {1, 0, 0, 0});
    frame();
    auto* health = z.getComponentInChildren<EnemyDamageHandler>();
    int rounds = 0;
    while (health && !health->dead() && rounds < 10) {
      health->takeRound(weapon.damage);
      ++rounds;
    }
    EXPECT_FALSE(z.getComponent<EnemyController>()->isAlive) << weapon.name;
    world.destroy(z);
    frame();
    return rounds;
  };
  const int rifle = roundsToKill(weapons->carried()[0]);
  const int shotgun = roundsToKill(weapons->carried()[1]);
  // The rifle must need at least two rounds, or the shotgun could not do it in fewer.
  EXPECT_GT(rifle, 1);
  EXPECT_LT(shotgun, rifle);
}

// The grenades of the stage store: the HUD's grenade button is offered only
// once they are bought, and throws one a press, one every two seconds.
TEST_F(StageWeaponsTest, TheGrenadeButtonShowsOnlyOnceGrenadesAreBoughtAndThrowsThem) {
  load("GamePlayRegion02");
  frame();
  EXPECT_FALSE(shown("Canvas/GrenadeButton")) << "not bought";

  engine::Prefs::setInt("unlockedGrenade", 1);
  // The region is loaded again after the purchase is stored, so the button is judged by a scene
  // that started with the grenades owned.
  load("GamePlayRegion02");
  frame();
  ASSERT_TRUE(shown("Canvas/GrenadeButton"));
  click("Canvas/GrenadeButton");
  frame();
  EXPECT_EQ(countNamed("GrenadeLive(Clone)"), 1);
  click("Canvas/GrenadeButton");
  frame();
  EXPECT_EQ(countNamed("GrenadeLive(Clone)"), 1) << "within the throw interval";
  // Just over the two seconds between throws, so the next press counts again.
  run(2.1);
  click("Canvas/GrenadeButton");
  frame();
  auto* grenades = object("Canvas/GrenadeButton")->getComponent<StageGrenades>();
  ASSERT_NE(grenades, nullptr);
  // Three presses, of which the second fell within the interval, make two throws.
  EXPECT_EQ(grenades->thrown(), 2);
}

}  // namespace

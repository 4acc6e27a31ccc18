// The region battle's weapon button: the rifle and the weapons bought in
// the stage store, each with its own launcher settings.

#include <string>
#include <vector>

#include "menus/stage/stage_weapons.h"
#include "stage_fixture.h"

namespace {

class StageWeaponsTest : public StageSceneTest {
 protected:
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
  for (const StageWeapon& expected : {weapons->carried()[1], weapons->carried()[2], weapons->carried()[0]}) {
    SCOPED_TRACE(expected.name);
    click("Canvas/WeaponButton");
    EXPECT_EQ(weapons->label->text, expected.name);
    EXPECT_FLOAT_EQ(launcher.shotInterval, expected.shotInterval);
    EXPECT_EQ(launcher.magazineSize, expected.magazineSize);
    EXPECT_FLOAT_EQ(launcher.reloadTime, expected.reloadTime);
  }
}

}  // namespace

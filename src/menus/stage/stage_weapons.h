#pragma once
// StageWeapons: the weapon button of a region battle's HUD. It offers the
// rifle and the weapons bought in the stage store (their ownership keys
// above 0); the battle starts with the first, and each click moves to the
// next one, which sets the rifle kit's fire rate, magazine, reload time and
// damage per round from the weapon's scene data and reloads. With nothing
// bought there is nothing to switch to, and the button hides itself.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"
#include "platform/weapons/rifle_kit.h"

class StageWeapon {
  ENGINE_RECORD(StageWeapon)
  std::string name;      // shown on the button
  std::string ownedKey;  // the stage store's ownership key; empty: always carried
  float shotInterval = 0.1f;  // seconds between two shots
  int magazineSize = 20;      // rounds
  float reloadTime = 1;       // seconds
  float damage = 100;         // health points a round takes from a zombie
};

class StageWeapons : public engine::Component {
  ENGINE_COMPONENT(StageWeapons, engine::Component)
  engine::Ref<engine::RifleLauncher> launcher;
  engine::Ref<engine::ui::Text> label;
  std::vector<StageWeapon> weapons;  // in the order the button steps through them

  void Start() override;
  void nextWeapon();

  // The weapons carried into this battle (read at start).
  const std::vector<StageWeapon>& carried() const { return carried_; }
  int current() const { return current_; }

 private:
  enum class Magazine { Loaded, Reloaded };
  void take(int index, Magazine magazine);

  std::vector<StageWeapon> carried_;
  int current_ = 0;
};

#include "menus/stage/stage_weapons.h"

#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/store/prefs.h"

ENGINE_REFLECT_RECORD(StageWeapon) {
  r.field("name", &StageWeapon::name);
  r.field("ownedKey", &StageWeapon::ownedKey);
  r.field("shotInterval", &StageWeapon::shotInterval);
  r.field("magazineSize", &StageWeapon::magazineSize);
  r.field("reloadTime", &StageWeapon::reloadTime);
  r.field("damage", &StageWeapon::damage);
}

ENGINE_REFLECT(StageWeapons) {
  r.field("launcher", &StageWeapons::launcher);
  r.field("label", &StageWeapons::label);
  r.field("weapons", &StageWeapons::weapons);
  r.op("nextWeapon", &StageWeapons::nextWeapon);
}

void StageWeapons::Start() {
  carried_.clear();
  for (const StageWeapon& weapon : weapons)
    if (weapon.ownedKey.empty() || engine::Prefs::getInt(weapon.ownedKey, 0) > 0) carried_.push_back(weapon);
  // The first weapon's settings hold even when there is nothing to switch to.
  if (!carried_.empty()) take(0, Magazine::Loaded);
  if (carried_.size() < 2) gameObject().setActive(false);
}

void StageWeapons::nextWeapon() {
  if (carried_.size() < 2) return;
  take((current_ + 1) % static_cast<int>(carried_.size()), Magazine::Reloaded);
}

// The battle starts with the first weapon loaded; each one taken up later
// comes with its own magazine, reloaded.
void StageWeapons::take(int index, Magazine magazine) {
  current_ = index;
  const StageWeapon& weapon = carried_[static_cast<std::size_t>(index)];
  if (label) label->text = weapon.name;
  if (!launcher) return;
  launcher->shotInterval = weapon.shotInterval;
  launcher->reloadTime = weapon.reloadTime;
  launcher->damage = weapon.damage;
  launcher->changeMagazine(weapon.magazineSize, magazine == Magazine::Loaded);
}

/*
 * Answers a press on a weapon with a dialog saying that the cash is too low. ButtonClicked starts
 * weaponClick, which waits, checks the index, logs the weapon and opens the dialog. Set_Weapons
 * and Get_Weapons stand apart from that path and keep a weapon number under keys::WeaponsId.
 */
#include "menus/screens/weapons_screen.h"

#include "core/click_routine.h"
#include "core/keys.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/asset_ref_codec.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT_RECORD(Weapons_Meta) {
  r.field("Weapon_Name", &Weapons_Meta::Weapon_Name);
  r.field("Weapon_Id", &Weapons_Meta::Weapon_Id);
  r.field("Weapon_Price", &Weapons_Meta::Weapon_Price);
  r.field("EquiptSprite", &Weapons_Meta::EquiptSprite);
}

ENGINE_REFLECT(Weapons_Screen) {
  r.field("ref_Weapons_Meta", &Weapons_Screen::ref_Weapons_Meta);
  r.field("IsPurchaseSuccesDialouge", &Weapons_Screen::IsPurchaseSuccesDialouge);
  r.field("DialougeHeadingText", &Weapons_Screen::DialougeHeadingText);
  r.field("DialougeDescriptionText", &Weapons_Screen::DialougeDescriptionText);
  r.op("ButtonClicked", &Weapons_Screen::ButtonClicked);
  r.op("BasicButtonClicked", &Weapons_Screen::BasicButtonClicked);
  r.op("Set_Weapons", &Weapons_Screen::Set_Weapons);
}

void Weapons_Screen::ButtonClicked(int gunClick) { startRoutine("weaponClick", weaponClick(gunClick)); }

engine::Routine Weapons_Screen::weaponClick(int gunClick) {
  co_await clickThenWait();
  // Checked after the wait, right before the element is used, so the size tested is the size
  // indexed. A bad index ends the routine without a dialog.
  if (gunClick < 0 || gunClick >= static_cast<int>(ref_Weapons_Meta.size())) co_return;
  const Weapons_Meta& weapon = ref_Weapons_Meta[static_cast<std::size_t>(gunClick)];
  engine::log::debug("Weapons_Screen: ", weapon.Weapon_Name, " (", weapon.Weapon_Id, ") costs ", weapon.Weapon_Price);
  // No purchase path exists here: weapons are bought through the store's items.
  dialogHeading_.show(DialougeHeadingText, "key_notEnoughCash");
  // Both texts are written before the dialog is shown, so it opens with its words in place.
  dialogMessage_.show(DialougeDescriptionText, "key_cashTooLow");
  engine::setActive(IsPurchaseSuccesDialouge, true);
}

// The argument is ignored: whichever button is pressed, the routine only awaits clickThenWait and
// leaves the dialog's state alone.
void Weapons_Screen::BasicButtonClicked(int) { startRoutine("dialogClick", dialogClick()); }

engine::Routine Weapons_Screen::dialogClick() { co_await clickThenWait(); }

// The number is held in the preference store alone, with no member mirroring it, so Get_Weapons
// reads the latest value written.
void Weapons_Screen::Set_Weapons(int id) { keys::write(keys::WeaponsId, id); }

int Weapons_Screen::Get_Weapons() const { return keys::read(keys::WeaponsId); }

#pragma once
// Weapons_Screen: a weapons panel with its own dialog. Weapons are bought
// through the store's items; this panel only tells that the cash falls
// short, and keeps the chosen weapon's number.

#include <string>
#include <vector>

#include "menus/screens/written_text.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/widgets.h"

class Weapons_Meta {
  ENGINE_RECORD(Weapons_Meta)
  std::string Weapon_Name;
  int Weapon_Id = 0;
  int Weapon_Price = 0;
  engine::SpriteAsset EquiptSprite;
};

class Weapons_Screen : public engine::Component {
  ENGINE_COMPONENT(Weapons_Screen, engine::Component)

  std::vector<Weapons_Meta> ref_Weapons_Meta;
  engine::Ref<engine::GameObject> IsPurchaseSuccesDialouge;
  engine::Ref<engine::ui::Text> DialougeHeadingText;
  engine::Ref<engine::ui::Text> DialougeDescriptionText;

  void ButtonClicked(int gunClick);
  void BasicButtonClicked(int gunClick);
  void Set_Weapons(int id);
  int Get_Weapons() const;

 private:
  engine::Routine weaponClick(int gunClick);
  engine::Routine dialogClick();

  WrittenText dialogHeading_, dialogMessage_;
};

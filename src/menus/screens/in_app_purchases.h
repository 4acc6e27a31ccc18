#pragma once
// InApp_Purchases: the gold packs screen (screen 4). Its labels show the
// packs of Store_Inventroy. This build has no payment provider: a pack
// grants its gold only in development mode (--dev); otherwise the screen
// says that purchases are not available.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/widgets.h"

class InApp_Purchases : public engine::Component {
  ENGINE_COMPONENT(InApp_Purchases, engine::Component)

  class ref_IAP_Meta {
    ENGINE_RECORD(ref_IAP_Meta)
    std::string Product_Name;
    engine::Ref<engine::ui::Text> Product_Price;
    engine::Ref<engine::ui::Text> Product_Quantity;
  };

  std::vector<ref_IAP_Meta> ref_IAP_Data;
  engine::Ref<engine::GameObject> notAvailableNotice;  // shown outside development mode

  void OnEnable() override;
  void Start() override;

  void ItemClicked(int Product_Id);

 private:
  void showPacks();
  engine::Routine buy(int productId);
};

#pragma once
// Store_ScreenUI: the store screen (screen 3). One category panel shows at
// a time; pressing one of its items buys it through Store_Inventroy, and
// the result dialog says whether the gold sufficed. While that dialog is
// open the top bar takes no presses.

#include <string>
#include <vector>

#include "menus/screens/written_text.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

class Store_ScreenUI : public engine::Component {
  ENGINE_COMPONENT(Store_ScreenUI, engine::Component)

  std::vector<engine::Ref<engine::GameObject>> ref_Btns;     // the category tabs (0 and 1 are used)
  std::vector<engine::Ref<engine::GameObject>> ref_Pannles;  // panel k shows category k
  std::vector<int> Pannels_List;                             // holds the shown panel
  engine::Ref<engine::GameObject> Video_Dialouge;
  engine::Ref<engine::GameObject> congrats_Dialouge_Btns;
  engine::Ref<engine::GameObject> not_Enough_Cash_Dialouge_Btns;
  engine::Ref<engine::GameObject> IsPurchaseSuccessDialouge;
  engine::Ref<engine::ui::Text> PurchaseDialougeHeading;
  engine::Ref<engine::ui::Text> PurchaseDialougeDescription;
  int currentpannel = 0;
  int previouspannel = 0;

  void Start() override;

  void ButtonClicked(int ItemIndex);
  void SubItemClicked(int Index);
  void BasicButtonClicked(std::string name);
  void popUP_Status(bool status);
  void ChangePannel(int Index);

 private:
  engine::Routine tabClick(int index);
  engine::Routine itemClick(int index);
  engine::Routine dialogClick(std::string name);
  void setTabInteractable(std::size_t tab, bool on);

  WrittenText resultHeading_, resultMessage_;  // the purchase dialog's words
};

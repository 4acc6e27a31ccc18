#pragma once
// Mission_SelectionUI: the mission screen. The first missions are open (as
// many as stored in "UnlockedMissions"); the others are bought with gold,
// and an open one leads to its level screen. Missions 1 and 2 cycle their
// pictures.

#include <vector>

#include "menus/screens/written_text.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/widgets.h"

class Missions_Meta {
  ENGINE_RECORD(Missions_Meta)
  engine::Ref<engine::GameObject> ref_mission;  // its button, with an image
  engine::Ref<engine::GameObject> ref_lockImg;
  bool is_Available = false;
  int price = 0;  // gold
  std::vector<engine::SpriteAsset> ref_missionImgs;  // the slide show (missions 1 and 2)
};

class Mission_SelectionUI : public engine::Component {
  ENGINE_COMPONENT(Mission_SelectionUI, engine::Component)

  int availableMissions = 0;
  engine::Ref<engine::GameObject> ref_popUP;
  engine::Ref<engine::ui::Text> ref_heading;
  engine::Ref<engine::ui::Text> ref_msg;
  std::vector<Missions_Meta> ref_total_missions;  // entry m - 1 is mission m
  int ref_render_Index1 = 0;
  int ref_render_Index2 = 0;

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  void ButtonClicked(int missionNO);
  void Disable_POPUP();
  void changeMissionRenders1();
  void changeMissionRenders2();
  void unlockedMisssions();

 private:
  engine::Routine missionClick(int missionNO);
  void buy(int missionNO);
  void showPopup(const char* headingKey, const char* messageKey);
  void showNextPicture(std::size_t mission, int& index);

  WrittenText popupHeading_, popupMessage_;
};

#pragma once
// Exit_Screen: the exit dialog: "YES" quits, "NO" closes it, and the icons
// of other games open their store pages.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/widgets.h"

class Ref_HotGames_Meta {
  ENGINE_RECORD(Ref_HotGames_Meta)
  std::string item_Name;
  int iD = 0;
  engine::SpriteAsset game_Sprite;
  engine::Ref<engine::ui::Image> game_Image;
  std::string game_Link;  // the name of its link setting (assets/config/links.json)
};

class Exit_Screen : public engine::Component {
  ENGINE_COMPONENT(Exit_Screen, engine::Component)

  std::vector<Ref_HotGames_Meta> ref_Hot_Games;

  void OnEnable() override;

  void ButtonClicked(int Id);
  void BaiscButton(std::string name);

 private:
  engine::Routine openGame(int id);
  engine::Routine answer(std::string name);
};

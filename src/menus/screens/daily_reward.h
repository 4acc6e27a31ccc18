#pragma once
// Daily_Reward: the daily reward panel. A row of days: the current one can
// be claimed once its due time has passed, which pays its reward, moves
// the row on (after the last day, back to the first) and sets the next due
// time a number of hours ahead. The panel also opens the cross-promotion
// popup with two other games' store pages.
//
// Kept between runs: "CurrentItem" (the current day) and "FutureDate" (the
// due time, in the fixed date-time text form of DateTime::toCultureText,
// so it reads back after a language change).

#include <string>
#include <vector>

#include "menus/screens/written_text.h"
#include "platform/core/object.h"
#include "platform/device/device.h"
#include "platform/routine/routine.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

enum class item_Type { None = 0, Coins = 1, Cash = 2, Gems = 3, Medikit = 4, Armors = 5, Missiles = 6, AirStrikes = 7 };

class Get_Daily_Bonus {
  ENGINE_RECORD(Get_Daily_Bonus)
  item_Type selected_Item = item_Type::None;
  int bonus_Quantity = 0;
  engine::Ref<engine::ui::Button> bonus_Button;  // its image shows the day's state
  std::string bonus_day_string;
  engine::Ref<engine::ui::Text> bonus_day_Text;
  engine::SpriteAsset noraml_Sprite;  // the current day and the days after it
  engine::SpriteAsset claim_Sprite;   // a day already claimed
  engine::SpriteAsset reward_Sprite;  // shown in the result dialog
};

class Daily_Reward : public engine::Component {
  ENGINE_COMPONENT(Daily_Reward, engine::Component)

  engine::Ref<engine::GameObject> Daily_Bonus_Dialouge;
  engine::Ref<engine::GameObject> Quill_Game_Dialouge;
  engine::Ref<engine::GameObject> Reward_Dialouge;
  engine::Ref<engine::ui::Text> Reward_Text_Heading;
  engine::Ref<engine::ui::Text> Reward_Text_Description;
  engine::Ref<engine::ui::Image> Reward_Image;
  engine::Ref<engine::ui::Text> remaining_Time;
  engine::DateTime FutureDate;
  engine::DateTime CurrentDate;
  int i_Years = 0, i_Months = 0, i_Days = 0, i_Hours = 0, i_Minutes = 0, i_Seconds = 0;
  std::string s_Years, s_Months, s_Days, s_Hours, s_Minutes, s_Seconds;
  bool canClaimReward = false;
  bool isrewardClaimed = false;
  bool isRewardedDialougeActive = false;  // while true, the countdown is rewritten each frame
  int button_Clicked_Id = 0;
  std::vector<Get_Daily_Bonus> ref_Get_Daily_Bonus;
  std::string stringFutureDate;
  engine::DateTime TempFutureDate;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void ButtonId(int iD);
  void StartCounter(int hours);  // the claim; `hours` is the waiting period
  void ButtonClicked(std::string name);
  void ref_OpenPoPUP();
  void CheckDailyBonus();
  void changeSprite();
  void SetDate();
  void HandlingTheBonuses();
  void RewardHandler();
  void addInventory(std::string kind);
  int Get_Reward_Item() const;
  void Set_Reward_Item(int value);

  // "key_remainingT" followed by h:m:s of `seconds`, whole days dropped.
  static std::string countdownText(std::int64_t seconds);

 private:
  const Get_Daily_Bonus* pressedDay() const;  // the day of button_Clicked_Id, or null
  engine::Routine butttonClick(std::string name);
  engine::DateTime readFutureDate();
  void useThemeFont(const engine::Ref<engine::ui::Text>& label) const;
  void splitDueTime(const engine::DateTime& due);

  WrittenText rewardHeading_, rewardMessage_;  // the result dialog's words
};

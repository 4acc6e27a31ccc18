/*
 * Runs a row of daily rewards around two stored values: the index of the current day and the time
 * the next claim falls due. Update compares the clock with the due time and sets canClaimReward.
 * StartCounter then either shows the waiting message or stores a new due time, moves the index on,
 * shows the reward and pays it. ButtonId has to run before StartCounter, since the amount shown
 * and the payout go by the button it recorded.
 */
#include "menus/screens/daily_reward.h"

#include "audio/sound_controller.h"
#include "core/click_routine.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "core/links.h"
#include "core/template_settings.h"
#include "menus/screens/store_inventroy.h"
#include "platform/log/log.h"
#include "platform/scene/asset_ref_codec.h"
#include "platform/scene/enum_codec.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/text/localization.h"

namespace engine {
// The names must stay in the enum's order, because StartCounter indexes them by the enum's value,
// and addInventory compares against these same spellings.
template <> struct FieldCodec<item_Type> : NamedEnumCodec<item_Type, 8> {
  static constexpr std::array<std::string_view, 8> kNames{"None",    "Coins",  "Cash",     "Gems",
                                                          "Medikit", "Armors", "Missiles", "AirStrikes"};
};
}  // namespace engine

ENGINE_REFLECT_RECORD(Get_Daily_Bonus) {
  r.field("selected_Item", &Get_Daily_Bonus::selected_Item);
  r.field("bonus_Quantity", &Get_Daily_Bonus::bonus_Quantity);
  r.field("bonus_Button", &Get_Daily_Bonus::bonus_Button);
  r.field("bonus_day_string", &Get_Daily_Bonus::bonus_day_string);
  r.field("bonus_day_Text", &Get_Daily_Bonus::bonus_day_Text);
  r.field("noraml_Sprite", &Get_Daily_Bonus::noraml_Sprite);
  r.field("claim_Sprite", &Get_Daily_Bonus::claim_Sprite);
  r.field("reward_Sprite", &Get_Daily_Bonus::reward_Sprite);
}

ENGINE_REFLECT(Daily_Reward) {
  r.field("Daily_Bonus_Dialouge", &Daily_Reward::Daily_Bonus_Dialouge);
  r.field("Quill_Game_Dialouge", &Daily_Reward::Quill_Game_Dialouge);
  r.field("Reward_Dialouge", &Daily_Reward::Reward_Dialouge);
  r.field("Reward_Text_Heading", &Daily_Reward::Reward_Text_Heading);
  r.field("Reward_Text_Description", &Daily_Reward::Reward_Text_Description);
  r.field("Reward_Image", &Daily_Reward::Reward_Image);
  r.field("remaining_Time", &Daily_Reward::remaining_Time);
  r.field("ref_Get_Daily_Bonus", &Daily_Reward::ref_Get_Daily_Bonus);
  r.op("ButtonId", &Daily_Reward::ButtonId);
  r.op("StartCounter", &Daily_Reward::StartCounter);
  r.op("ButtonClicked", &Daily_Reward::ButtonClicked);
  r.op("ref_OpenPoPUP", &Daily_Reward::ref_OpenPoPUP);
}

namespace {
Game_Controller& hub() { return Game_Controller::Instance(); }
std::string localized(const char* key) { return engine::Localization::text(key); }

// The two cross-promotion buttons and the link settings they open.
struct OtherGame {
  const char* button;
  const char* link;
};
constexpr OtherGame kOtherGames[] = {{"QuillGame1", "hotGame1"}, {"QuillGame2", "hotGame2"}};
}  // namespace

void Daily_Reward::Start() {
  button_Clicked_Id = 0;
  isRewardedDialougeActive = true;
  engine::setActive(Reward_Dialouge, false);
  if (Reward_Image) Reward_Image->setEnabled(false);
  FutureDate = readFutureDate();
  CurrentDate = engine::DateTime::now();
  CheckDailyBonus();
}

void Daily_Reward::OnEnable() { CheckDailyBonus(); }

// A missing or unreadable due time makes the reward due at once.
engine::DateTime Daily_Reward::readFutureDate() {
  stringFutureDate = keys::read(keys::FutureDate);
  TempFutureDate = engine::DateTime::parseCultureText(stringFutureDate).value_or(engine::DateTime{});
  return TempFutureDate;
}

void Daily_Reward::useThemeFont(const engine::Ref<engine::ui::Text>& label) const {
  const Template_Settings* theme = hub().ref_templateSettings.get();
  // Without a settings component, or when its table gives an empty font, the label keeps the font
  // it has.
  if (!label || !theme) return;
  if (engine::FontAsset font = theme->get_Font(0); !font.empty()) label->font = font;
}

int Daily_Reward::Get_Reward_Item() const { return keys::read(keys::CurrentItem); }

// Adds to the stored index and does not replace it: callers pass a step, so 1 takes index 2 to 3.
void Daily_Reward::Set_Reward_Item(int value) { keys::write(keys::CurrentItem, Get_Reward_Item() + value); }

void Daily_Reward::CheckDailyBonus() {
  const int current = Get_Reward_Item();
  for (std::size_t k = 0; k < ref_Get_Daily_Bonus.size(); ++k) {
    Get_Daily_Bonus& day = ref_Get_Daily_Bonus[k];
    // Just the current day can be pressed: index 2 enables the third button, whose label ends in
    // 3.
    if (day.bonus_Button) day.bonus_Button->interactable = static_cast<int>(k) == current;
    day.bonus_day_string = localized("key_day") + std::to_string(k + 1);
    if (day.bonus_day_Text) day.bonus_day_Text->text = day.bonus_day_string;
    useThemeFont(day.bonus_day_Text);
  }
  changeSprite();
}

void Daily_Reward::changeSprite() {
  const int current = Get_Reward_Item();
  for (std::size_t k = 0; k < ref_Get_Daily_Bonus.size(); ++k) {
    const Get_Daily_Bonus& day = ref_Get_Daily_Bonus[k];
    // Days below the index count as claimed, so index 2 marks the first two.
    const bool claimed = static_cast<int>(k) < current;
    if (auto* image = day.bonus_Button ? day.bonus_Button->gameObject().getComponent<engine::ui::Image>() : nullptr)
      image->sprite = claimed ? day.claim_Sprite : day.noraml_Sprite;
    // Later claimed days overwrite earlier ones, so the image ends on the reward of the day just
    // before the current one.
    if (claimed && Reward_Image) Reward_Image->sprite = day.reward_Sprite;
  }
}

std::string Daily_Reward::countdownText(std::int64_t seconds) {
  // 3725 seconds give 1 hour, 2 minutes and 5 seconds, shown as 1:2:5 without leading zeros.
  const std::int64_t hours = seconds / 3600 % 24, minutes = seconds / 60 % 60, secs = seconds % 60;
  return localized("key_remainingT") + std::to_string(hours) + ":" + std::to_string(minutes) + ":" +
         std::to_string(secs);
}

// The countdown and the due test run while the panel shows.
void Daily_Reward::Update() {
  // While the panel is hidden, canClaimReward keeps its last value. With no panel assigned, the
  // test runs every frame.
  if (Daily_Bonus_Dialouge && !Daily_Bonus_Dialouge->activeInHierarchy()) return;
  CurrentDate = engine::DateTime::now();
  const std::int64_t remaining = engine::DateTime::secondsBetween(CurrentDate, FutureDate);
  // The comparison is strict: when both times are equal the reward is not yet due and the
  // countdown reads 0:0:0.
  if (CurrentDate > FutureDate) {
    canClaimReward = true;
    if (remaining_Time) remaining_Time->text = localized("key_canClaim");
    return;
  }
  // Despite its name, this flag is false from a successful claim until OK is pressed; the
  // countdown label holds still meanwhile.
  if (!isRewardedDialougeActive) return;
  if (remaining_Time) remaining_Time->text = countdownText(remaining);
  useThemeFont(remaining_Time);
  canClaimReward = false;
}

const Get_Daily_Bonus* Daily_Reward::pressedDay() const {
  // ButtonId stores its number unchecked, so the range is tested here. Callers must handle
  // nullptr: the dialog then shows 0 and nothing is paid.
  const bool known = button_Clicked_Id >= 0 && button_Clicked_Id < static_cast<int>(ref_Get_Daily_Bonus.size());
  return known ? &ref_Get_Daily_Bonus[static_cast<std::size_t>(button_Clicked_Id)] : nullptr;
}

void Daily_Reward::ButtonId(int iD) {
  button_Clicked_Id = iD;
  engine::log::info("The button id = ", iD);
}

void Daily_Reward::StartCounter(int hours) {
  if (Sound_Controller* s = hub().ref_soundController.get()) s->_BtnSound();
  if (!canClaimReward) {
    // RewardHandler chooses its message by this flag, so it is set before the call.
    isrewardClaimed = false;
    return RewardHandler();
  }
  keys::write(keys::FutureDate, "");
  // Must come before SetDate, which builds the due time from the number fields filled here.
  splitDueTime(engine::DateTime::now().plusHours(hours));
  SetDate();
  HandlingTheBonuses();
  CheckDailyBonus();
  // The stored index has already moved on, so the payout goes by the pressed button: pressing the
  // third one leaves the index at 3 but pays entry 2.
  if (const Get_Daily_Bonus* day = pressedDay())
    addInventory(std::string(engine::FieldCodec<item_Type>::kNames[static_cast<std::size_t>(day->selected_Item)]));
}

void Daily_Reward::splitDueTime(const engine::DateTime& due) {
  i_Years = due.year, i_Months = due.month, i_Days = due.day;
  i_Hours = due.hour, i_Minutes = due.minute, i_Seconds = due.second;
  s_Years = std::to_string(i_Years), s_Months = std::to_string(i_Months), s_Days = std::to_string(i_Days);
  s_Hours = std::to_string(i_Hours), s_Minutes = std::to_string(i_Minutes), s_Seconds = std::to_string(i_Seconds);
}

void Daily_Reward::SetDate() {
  // A due time that is already stored is kept and only read back; a new one is written just when
  // the key is empty.
  if (keys::read(keys::FutureDate).empty()) {
    FutureDate = engine::DateTime{i_Years, i_Months, i_Days, i_Hours, i_Minutes, i_Seconds};
    keys::write(keys::FutureDate, FutureDate.toCultureText());
  }
  // Reading the stored text back keeps the due time in memory equal to the one a later start will
  // load.
  FutureDate = readFutureDate();
}

void Daily_Reward::HandlingTheBonuses() {
  const int current = Get_Reward_Item();
  const int count = static_cast<int>(ref_Get_Daily_Bonus.size());
  // The step is added to the index, so the wrap has to be negative: with 7 days, index 6 adds 1 -
  // 7 = -6 and lands on 0.
  Set_Reward_Item(current == count - 1 ? 1 - count : 1);
  isrewardClaimed = true;
  RewardHandler();
}

void Daily_Reward::RewardHandler() {
  engine::setActive(Reward_Dialouge, true);
  if (isrewardClaimed) {
    if (Reward_Image) Reward_Image->setEnabled(true);
    rewardHeading_.show(Reward_Text_Heading, "key_congratsh");
    useThemeFont(Reward_Text_Heading);
    const int quantity = pressedDay() ? pressedDay()->bonus_Quantity : 0;
    rewardMessage_.show(Reward_Text_Description, "key_awardedCoins", std::to_string(quantity));
    isRewardedDialougeActive = false;
    return;
  }
  // A refusal leaves isRewardedDialougeActive alone, so a running countdown goes on behind the
  // dialog.
  if (Reward_Image) Reward_Image->setEnabled(false);
  rewardHeading_.show(Reward_Text_Heading, "key_sorry");
  rewardMessage_.show(Reward_Text_Description, "key_pleaseWait");
  useThemeFont(Reward_Text_Description);
}

void Daily_Reward::addInventory(std::string kind) {
  Store_Inventroy* store = hub().ref_Store_Inventory.get();
  const Get_Daily_Bonus* day = pressedDay();
  if (!store || !day) return;
  const int quantity = day->bonus_Quantity;
  // Armour, missiles, air strikes and gems have no grant here: the day moves on and pays nothing.
  if (kind == "Coins") store->Set_Total_Gold(quantity);
  else if (kind == "Cash") store->Set_Total_Gems(quantity);
  else if (kind == "Medikit") store->Set_Madikit(quantity);
}

void Daily_Reward::ref_OpenPoPUP() { engine::setActive(Quill_Game_Dialouge, true); }

void Daily_Reward::ButtonClicked(std::string name) { startRoutine("butttonClick", butttonClick(std::move(name))); }

// The name is taken by value so that the routine owns it across the wait; a reference could
// outlive the caller's string.
engine::Routine Daily_Reward::butttonClick(std::string name) {
  co_await clickThenWait();
  if (name == "Back") {
    engine::setActive(Daily_Bonus_Dialouge, false);
    engine::setActive(Quill_Game_Dialouge, false);
  } else if (name == "OK") {
    engine::setActive(Reward_Dialouge, false);
    // Lets Update show the countdown again after a claim.
    isRewardedDialougeActive = true;
  } else {
    // A name that matches no entry does nothing beyond the click.
    for (const OtherGame& game : kOtherGames)
      if (name == game.button) links::open(game.link);
  }
}

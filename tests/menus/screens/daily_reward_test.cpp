// The daily reward: due times, claims and their grants, the row that
// wraps, the countdown, and the refusal before the due time.

#include <gtest/gtest.h>

#include "core/keys.h"
#include "menus/screens/daily_reward.h"
#include "menus/screens/store_inventroy.h"
#include "platform/device/device.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

using engine::DateTime;

// A claim made at this moment with a 24 hour wait falls due on 12/25/2026 at 6:30:00 PM, which is
// the date that the stored text and the boundary checks below are built on.
const DateTime kNow{2026, 12, 24, 18, 30, 0};
const engine::SpriteAsset kNormal{"normal.png"}, kClaimed{"claimed.png"};

// Runs a Daily_Reward against a pinned clock. A test calls panel() first, since it fills the
// pointers that claim(), ok(), spriteOf() and open() go through, then alternates claims with at(),
// because the clock moves only when a test moves it. Results are read from the stored keys and
// from the widgets.
class DailyRewardTest : public GameTest {
 protected:
  DailyRewardTest() {
    engine::Device::setClockOverride(kNow);
    make("Store").addComponent<Store_Inventroy>();
  }
  // The override is static, so it would outlive the test and pin the clock for whichever test runs
  // next.
  ~DailyRewardTest() override { engine::Device::setClockOverride(std::nullopt); }

  // A panel whose days grant `kinds` with amounts 50, 60, 70 ...
  Daily_Reward& panel(std::vector<item_Type> kinds) {
    engine::GameObject& o = make("Daily");
    // The object stays off until its references and days are filled in, so the component first
    // becomes active with everything in place.
    o.setActive(false);
    reward = &o.addComponent<Daily_Reward>();
    dialog = &make("Result", &o);
    reward->Reward_Dialouge = engine::Ref<engine::GameObject>(dialog);
    heading = &make("Heading", dialog).addComponent<engine::ui::Text>();
    reward->Reward_Text_Heading = engine::Ref<engine::ui::Text>(heading);
    reward->Reward_Text_Description = engine::Ref<engine::ui::Text>(&make("Text", dialog).addComponent<engine::ui::Text>());
    countdown = &make("Remaining", &o).addComponent<engine::ui::Text>();
    reward->remaining_Time = engine::Ref<engine::ui::Text>(countdown);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      engine::GameObject& day = make("Day" + std::to_string(k), &o);
      day.addComponent<engine::ui::Image>();
      Get_Daily_Bonus bonus;
      bonus.selected_Item = kinds[k];
      // Each day pays a different amount, so a balance tells which days have paid: 50 after the
      // first, 50 + 60 = 110 after the second.
      bonus.bonus_Quantity = 50 + 10 * static_cast<int>(k);
      bonus.bonus_Button = engine::Ref<engine::ui::Button>(&day.addComponent<engine::ui::Button>());
      bonus.bonus_day_Text = engine::Ref<engine::ui::Text>(&make("Label", &day).addComponent<engine::ui::Text>());
      bonus.noraml_Sprite = kNormal;
      bonus.claim_Sprite = kClaimed;
      reward->ref_Get_Daily_Bonus.push_back(bonus);
    }
    o.setActive(true);
    frame();
    return *reward;
  }
  // One claim takes both calls, in this order: the day that was pressed, counted from 0, then the
  // hours until the next reward falls due.
  void claim(int day, int hours = 24) {
    reward->ButtonId(day);
    reward->StartCounter(hours);
    frame();
  }
  // The click takes effect after a short routine, so time has to run before the dialog can be used
  // again.
  void ok() {
    reward->ButtonClicked("OK");
    run(0.2);
  }
  // The countdown label is rewritten as frames run, so a new time shows only after one.
  void at(const DateTime& t) {
    engine::Device::setClockOverride(t);
    frame();
  }
  std::string spriteOf(int day) const {
    return reward->ref_Get_Daily_Bonus[day].bonus_Button->gameObject().getComponent<engine::ui::Image>()->sprite.path;
  }
  bool open(int day) const { return reward->ref_Get_Daily_Bonus[day].bonus_Button->interactable; }

  Daily_Reward* reward = nullptr;
  engine::GameObject* dialog = nullptr;
  engine::ui::Text* heading = nullptr;
  engine::ui::Text* countdown = nullptr;
};

// With no due time stored the first reward is due at once. Only the current day's button takes
// presses, and the labels count from 1 where the row counts from 0.
TEST_F(DailyRewardTest, AFirstRunOffersDayOneAtOnce) {
  panel({item_Type::Coins, item_Type::Coins, item_Type::Coins});
  EXPECT_TRUE(open(0));
  EXPECT_FALSE(open(1));
  EXPECT_FALSE(open(2));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(spriteOf(k), kNormal.path);
  EXPECT_EQ(countdown->text, "You Can Claim Reward");
  EXPECT_EQ(reward->ref_Get_Daily_Bonus[1].bonus_day_Text->text, "Day 2");
  // The fixture never hides the dialog, so it is the panel that closes it on starting.
  EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(DailyRewardTest, AClaimPaysMovesTheRowOnAndRefusesUntilTheDueTime) {
  panel({item_Type::Coins, item_Type::Coins, item_Type::Coins});
  claim(0);
  EXPECT_EQ(keys::read(keys::Gold), 50);
  EXPECT_EQ(keys::read(keys::CurrentItem), 1);
  EXPECT_EQ(keys::read(keys::FutureDate), "12/25/2026 6:30:00 PM") << "kept in the fixed date-time form";
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_EQ(heading->text, "Congratulations!");
  EXPECT_EQ(spriteOf(0), kClaimed.path);
  // The next day's button opens straight after the claim, a full day early. The refusal further
  // down therefore comes from the claim itself and not from a disabled button.
  EXPECT_TRUE(open(1));
  EXPECT_FALSE(open(0));
  ok();

  at({2026, 12, 25, 13, 26, 51});  // 5 h 3 min 9 s before the due time
  // Hours, minutes and seconds are written without leading zeros, hence 5:3:9 and not 05:03:09.
  EXPECT_EQ(countdown->text, "Next reward in 5:3:9");
  claim(1);
  EXPECT_EQ(heading->text, "Sorry!");
  EXPECT_EQ(keys::read(keys::Gold), 50);
  EXPECT_EQ(keys::read(keys::CurrentItem), 1);
  ok();

  // The due time is compared strictly: at 18:30:00 the claim is still refused, one second later it
  // pays.
  at({2026, 12, 25, 18, 30, 0});
  claim(1);
  EXPECT_EQ(heading->text, "Sorry!") << "exactly at the due time it is not due yet";
  ok();
  at({2026, 12, 25, 18, 30, 1});
  EXPECT_EQ(countdown->text, "You Can Claim Reward");
  claim(1);
  EXPECT_EQ(keys::read(keys::Gold), 110);
}

// 25 hours are one day and one hour. The day is left out and 1:0:0 remains, so a wait of more than
// a day reads shorter than it is.
TEST_F(DailyRewardTest, TheCountdownDropsWholeDaysFromItsHours) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  } cases[] = {{25 * 3600, "Next reward in 1:0:0"}, {5 * 3600 + 3 * 60 + 9, "Next reward in 5:3:9"}, {59, "Next reward in 0:0:59"}};
  for (const Case& c : cases) EXPECT_EQ(Daily_Reward::countdownText(c.seconds), c.text);
}

TEST_F(DailyRewardTest, TheLastDayWrapsToTheFirstAndEachKindPaysWhatItShould) {
  struct Grant {
    int gold, gems, kits;
  };
  panel({item_Type::Coins, item_Type::Cash, item_Type::Medikit, item_Type::Armors, item_Type::AirStrikes});
  // These are running totals after each claim, not single grants. The kits start at 1, and the
  // third day adds 50 + 2 * 10 = 70 to make 71. The last two kinds leave all three counters as
  // they were.
  const Grant after[] = {{50, 0, 1}, {50, 60, 1}, {50, 60, 71}, {50, 60, 71}, {50, 60, 71}};
  DateTime now = kNow;
  for (int day = 0; day < 5; ++day) {
    SCOPED_TRACE(day);
    claim(day);
    EXPECT_EQ(keys::read(keys::Gold), after[day].gold);
    EXPECT_EQ(keys::read(keys::Gems), after[day].gems) << "cash goes to the gems";
    EXPECT_EQ(keys::read(keys::Madikit), after[day].kits);
    EXPECT_EQ(heading->text, "Congratulations!") << "a kind that pays nothing still moves the row";
    ok();
    // An hour more than the 24 hour wait, which keeps each claim clear of the boundary where it
    // would be refused.
    now = now.plusHours(25);
    at(now);
  }
  EXPECT_EQ(keys::read(keys::CurrentItem), 0) << "after the last day, the first";
  for (int k = 0; k < 5; ++k) EXPECT_EQ(spriteOf(k), kNormal.path);
  EXPECT_TRUE(open(0));
}

TEST_F(DailyRewardTest, AnUnreadableDueTimeMakesTheRewardDue) {
  // Stored before the panel exists, so that the panel meets it as it starts. Read as a date it
  // would lie 24 hours after kNow and the claim would be refused, so the payment shows that the
  // text was not understood.
  keys::write(keys::FutureDate, "25.12.2026 18:30:00");
  panel({item_Type::Coins});
  EXPECT_EQ(countdown->text, "You Can Claim Reward");
  claim(0);
  EXPECT_EQ(keys::read(keys::Gold), 50);
}

}  // namespace

// The player's HUD layout: its aspect classes, its stored form and where
// it puts a piece and a joystick zone.

#include <gtest/gtest.h>

#include "core/hud_layout.h"
#include "core/hud_placement.h"
#include "core/keys.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"

namespace {

class StoredLayoutTest : public testing::Test {
 protected:
  // The store is a member with an initializer, so it exists before this body runs. The destructor
  // detaches it first, since its body runs before the members are destroyed, and Prefs never keeps
  // a pointer to a dead store.
  StoredLayoutTest() { engine::Prefs::use(store.get()); }
  ~StoredLayoutTest() override { engine::Prefs::use(nullptr); }
  std::unique_ptr<engine::PrefStore> store = engine::makeMemoryPrefStore();
};

hud::Layout movedFire() {
  hud::Layout layout;
  // The values are dx, dy, scale and opacity, in that order: 300 to the left, 40 up, half as large
  // again and 40 % opaque.
  layout.edit("FireButton") = {-300, -40, 1.5f, 0.4f};
  return layout;
}

}  // namespace

TEST(HudAspectClass, PhonesAndTabletsFallIntoThreeClasses) {
  struct Case {
    // The class follows from width divided by height: 1.33 and 1.5 count as 4:3, 1.6 and 1.78 as
    // 16:9, 2.22 and 2.33 as wider. The borders thus lie between 1.5 and 1.6 and between 1.78 and
    // 2.22.
    int width, height;
    hud::AspectClass expected;
  } cases[] = {
      {1024, 768, hud::AspectClass::FourThree},  {1080, 720, hud::AspectClass::FourThree},  // 3:2
      {1280, 800, hud::AspectClass::SixteenNine}, {1280, 720, hud::AspectClass::SixteenNine},
      {2520, 1080, hud::AspectClass::Wider},     {2400, 1080, hud::AspectClass::Wider},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hud::aspectClassOf(static_cast<float>(c.width) / static_cast<float>(c.height)), c.expected)
        << c.width << " x " << c.height;
}

TEST(HudLayoutText, WhatIsWrittenReadsBackAndUntouchedPiecesAreLeftOut) {
  hud::Layout layout = movedFire();
  // edit() hands out a piece to change, and asking for it is not a change in itself. A piece still
  // at its defaults is not written, and piece() gives the same defaults for a name that is absent.
  layout.edit("PauseButton");  // touched but never changed
  const std::string text = hud::encode(layout);
  EXPECT_EQ(text.find("PauseButton"), std::string::npos);
  std::string error;
  const std::optional<hud::Layout> read = hud::decode(text, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->piece("FireButton"), (hud::Piece{-300, -40, 1.5f, 0.4f}));
  EXPECT_EQ(read->piece("PauseButton"), hud::Piece{});
}

TEST(HudLayoutText, AnythingElseIsRefusedWithWhereAndWhy) {
  struct Case {
    // The rows go from broken JSON to wrong types, then a missing member and values out of range.
    // A missing scale is refused, not filled in, and an opacity of 0 is refused too, as it would
    // make the piece invisible. Every message for well-formed JSON starts from the path of the
    // offending member.
    const char* text;
    const char* says;
  } cases[] = {
      {"{", "line 1"},
      {"[]", "$.pieces: expected an object"},
      {R"({"pieces": 3})", "$.pieces: expected an object"},
      {R"({"pieces": {"FireButton": 1}})", "$.pieces.FireButton: expected an object"},
      {R"({"pieces": {"FireButton": {"dx": "far", "dy": 0, "scale": 1, "opacity": 1}}})", "$.pieces.FireButton.dx"},
      {R"({"pieces": {"FireButton": {"dx": 0, "dy": 0, "opacity": 1}}})", "$.pieces.FireButton.scale"},
      {R"({"pieces": {"FireButton": {"dx": 0, "dy": 0, "scale": 9, "opacity": 1}}})", "$.pieces.FireButton.scale"},
      {R"({"pieces": {"FireButton": {"dx": 0, "dy": 0, "scale": 1, "opacity": 0}}})", "$.pieces.FireButton.opacity"},
      {R"({"pieces": {"FireButton": {"dx": 1e9, "dy": 0, "scale": 1, "opacity": 1}}})", "$.pieces.FireButton.dx"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(hud::decode(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
  }
}

TEST_F(StoredLayoutTest, EachAspectClassKeepsItsOwnLayoutAndTheMirrorIsShared) {
  hud::Layout layout = movedFire();
  layout.mirrored = true;
  hud::save(hud::AspectClass::SixteenNine, layout);
  EXPECT_EQ(hud::load(hud::AspectClass::SixteenNine), layout);
  // Nothing was saved for this class, so the fire button is at its defaults, but the mirror
  // setting lives under a single key of its own and is read for every class.
  const hud::Layout other = hud::load(hud::AspectClass::FourThree);
  EXPECT_EQ(other.piece("FireButton"), hud::Piece{});
  EXPECT_TRUE(other.mirrored);
  EXPECT_EQ(keys::read(keys::LeftHanded), 1);
  EXPECT_EQ(keys::read(keys::HudLayout4x3), "");
  EXPECT_EQ(keys::read(keys::HudLayoutWide), "");
}

TEST_F(StoredLayoutTest, SavingTheDefaultLeavesTheKeysAtTheirAbsentValues) {
  hud::save(hud::AspectClass::Wider, movedFire());
  // The save before this one filled the key, so this one has to clear it again, not merely skip
  // writing.
  hud::save(hud::AspectClass::Wider, hud::Layout{});
  EXPECT_EQ(keys::read(keys::HudLayoutWide), "");
  EXPECT_EQ(keys::read(keys::LeftHanded), 0);
}

TEST_F(StoredLayoutTest, ADamagedStoredLayoutIsReportedReadAsTheDefaultAndKept) {
  // dx is present and dy is the first member missing, which is why the log names dy. Loading falls
  // back to the default layout but leaves the stored text exactly as it was.
  keys::write(keys::HudLayout16x9, R"({"pieces": {"FireButton": {"dx": 0}}})");
  engine::log::clearCaptured();
  const hud::Layout layout = hud::load(hud::AspectClass::SixteenNine);
  const std::string logged = engine::log::captured();
  EXPECT_TRUE(layout.isDefault());
  EXPECT_NE(logged.find("HudLayout16x9"), std::string::npos) << logged;
  EXPECT_NE(logged.find("$.pieces.FireButton.dy"), std::string::npos) << logged;
  EXPECT_EQ(keys::read(keys::HudLayout16x9), R"({"pieces": {"FireButton": {"dx": 0}}})");
}

TEST(HudPlacement, APieceMovesGrowsAboutItsPivotAndMirrorsAboutTheMiddle) {
  // The fire button: 160 square, its lower right corner 50 in from the screen's.
  const hud::RectPlace fire{{1, 1}, {1, 1}, {1, 1}, {-50, -50}, {160, 160}, {}, {}};
  // The offset is added to the anchored position: -50 - 300 = -350 and -50 - 40 = -90. The size
  // becomes 160 * 1.5 = 240, and since the pivot is the lower right corner, growth goes up and to
  // the left.
  const hud::RectPlace moved = hud::place(fire, {-300, -40, 1.5f, 1}, false);
  EXPECT_EQ(moved.anchoredPosition, engine::Vec2(-350, -90));
  EXPECT_EQ(moved.sizeDelta, engine::Vec2(240, 240));
  // Mirroring turns x into 1 - x for the anchors and the pivot and flips the sign of the moved x
  // position, -350 to 350. The y values stay as they are.
  const hud::RectPlace mirrored = hud::place(fire, {-300, -40, 1, 1}, true);
  EXPECT_EQ(mirrored.anchorMin, engine::Vec2(0, 1));
  EXPECT_EQ(mirrored.anchorMax, engine::Vec2(0, 1));
  EXPECT_EQ(mirrored.pivot, engine::Vec2(0, 1));
  EXPECT_EQ(mirrored.anchoredPosition, engine::Vec2(350, -90)) << "moved toward the middle on both sides";
}

TEST(HudPlacement, AZoneMovesInScreenHeightsStaysOnScreenAndMirrorsItsRegionAndRest) {
  // In order: the corners of the touch region as fractions of the screen, the rest anchor, the
  // rest offset and the radius.
  const hud::StickPlace left{{0, 0.3f}, {0.5f, 1}, {0, 1}, {0.24f, 0.26f}, 0.13f};
  // 720 units to the right on a 2:1 screen: one screen height, half the width.
  const hud::StickPlace moved = hud::place(left, {720, 0, 1, 1}, false, 2);
  EXPECT_NEAR(moved.regionMin.x, 0.5f, 1e-6f);
  EXPECT_NEAR(moved.regionMax.x, 1.0f, 1e-6f);
  // The rest offset is measured in screen heights, so it grows by a full 1 where the region, a
  // fraction of the width, moves by 0.5.
  EXPECT_NEAR(moved.restOffset.x, 1.24f, 1e-6f);
  // One screen height downward, but the region already reaches the bottom edge at 1, so it stays
  // where it is and keeps its height.
  const hud::StickPlace pushedOff = hud::place(left, {0, 720, 1, 1}, false, 2);
  EXPECT_NEAR(pushedOff.regionMax.y, 1.0f, 1e-6f) << "kept on the screen";
  EXPECT_NEAR(pushedOff.regionMin.y, 0.3f, 1e-6f);
  const hud::StickPlace grown = hud::place(left, {0, 0, 1.2f, 1}, false, 2);
  EXPECT_NEAR(grown.radius, 0.156f, 1e-6f);
  // The region's x edges swap roles: the new minimum is 1 - 0.5 and the new maximum 1 - 0, so
  // minimum stays below maximum. The rest anchor moves to the right edge and its x offset changes
  // sign to point inward again.
  const hud::StickPlace mirrored = hud::place(left, {}, true, 2);
  EXPECT_EQ(mirrored.regionMin, engine::Vec2(0.5f, 0.3f));
  EXPECT_EQ(mirrored.regionMax, engine::Vec2(1, 1));
  EXPECT_EQ(mirrored.restAnchor, engine::Vec2(1, 1));
  EXPECT_EQ(mirrored.restOffset, engine::Vec2(-0.24f, 0.26f));
}

// The HUD layout editor over the Controls screen of both menu flows:
// dragging, resizing, fading, the mirror and reset, what "Done" keeps, and
// that its stand-ins sit where the battle then puts its pieces.

#include <gtest/gtest.h>

#include "core/hud_layout.h"
#include "core/keys.h"
#include "menus/screens/hud_layout_editor.h"
#include "platform/device/screen.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace {

using engine::Vec2;
using engine::ui::Rect;

constexpr const char* kEditor = "Canvas/ControlsScreen/HudLayoutEditor";

// Drives the editor as a player would: open() goes through the Controls screen, drag() sends
// touches to the input service, and press() clicks a toolbar button. Positions come back from the
// UI system as placed rectangles, so each helper runs a frame after its change to let the layout
// catch up.
class HudLayoutEditorTest : public GameTest {
 protected:
  ~HudLayoutEditorTest() override { engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

  // The Controls screen's "HUD layout" button opens it, in the screen-stack
  // menus ("Main_MenuS") or the stage menu ("Menu").
  HudLayoutEditor& open(const char* scene = "Main_MenuS") {
    EXPECT_EQ(world.loadSceneNow(scene), std::nullopt);
    frame();
    // The screen starts hidden, and GameObject::find does not return hidden objects, so it is
    // looked up through the canvas's transform and switched on before its button can be found by
    // path.
    engine::Transform* screen = object("Canvas").transform().find("ControlsScreen");
    EXPECT_TRUE(screen) << scene;
    screen->gameObject().setActive(true);
    frame();
    object("Canvas/ControlsScreen/HudLayout").getComponent<engine::ui::Button>()->click();
    frame();
    frame();
    return *object(kEditor).getComponent<HudLayoutEditor>();
  }
  engine::GameObject& object(const std::string& path) {
    engine::GameObject* o = engine::GameObject::find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Rect rectOf(const std::string& path) {
    // This is the rectangle the UI system placed, with scale, offset and mirroring already in it,
    // not the values stored in the layout.
    const engine::ui::Placed* p = world.service<engine::ui::UiSystem>().find(object(path));
    EXPECT_NE(p, nullptr) << path;
    return p ? p->rect : Rect{};
  }
  Vec2 middleOf(const std::string& path) {
    const Rect r = rectOf(path);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  engine::input::Input& input() { return world.service<engine::input::Input>(); }
  // The finger goes down, half way, all the way and up, with a frame after each, so the editor
  // meets them as separate steps. A drag by -300 passes through -150 first.
  void drag(Vec2 from, Vec2 by) {
    input().touchDown(5, from);
    frame();
    input().touchMove(5, from + by * 0.5f);
    frame();
    input().touchMove(5, from + by);
    frame();
    input().touchUp(5, from + by);
    frame();
  }
  void press(const char* tool) {
    object(std::string(kEditor) + "/Toolbar/" + tool).getComponent<engine::ui::Button>()->click();
    frame();
  }
};

}  // namespace

TEST_F(HudLayoutEditorTest, DraggingAPieceMovesItAndDoneKeepsTheLayoutForThisAspectClass) {
  for (const char* scene : {"Main_MenuS", "Menu"}) {
    SCOPED_TRACE(scene);
    // Both passes share one store, and the first ends with a saved layout. Clearing it makes the
    // second scene start from the default as well.
    keys::write(keys::HudLayout16x9, "");
    HudLayoutEditor& editor = open(scene);
    const std::string fire = std::string(kEditor) + "/FireButton";
    const Rect was = rectOf(fire);
    drag(middleOf(fire), {-300, -120});
    EXPECT_EQ(editor.selected(), "FireButton");
    const Rect now = rectOf(fire);
    EXPECT_NEAR(now.x, was.x - 300, 0.01f);
    EXPECT_NEAR(now.y, was.y - 120, 0.01f);
    // The tools act on the piece that the drag selected. Scale is multiplied, 1 * kScaleStep,
    // while opacity is lowered, 1 - kOpacityStep.
    press("Bigger");
    press("Fainter");
    const Rect kept = rectOf(fire);
    const hud::Piece piece = editor.layout().piece("FireButton");
    EXPECT_NEAR(piece.scale, HudLayoutEditor::kScaleStep, 1e-6f);
    EXPECT_NEAR(piece.opacity, 1 - HudLayoutEditor::kOpacityStep, 1e-6f);
    EXPECT_EQ(keys::read(keys::HudLayout16x9), "") << "nothing is kept before Done";
    press("Done");
    frame();
    EXPECT_FALSE(engine::GameObject::find(kEditor)) << "Done hides it";
    // The layout is stored per aspect class, so saving on this screen fills the 16:9 key and
    // leaves the 4:3 one empty.
    EXPECT_EQ(hud::load(hud::AspectClass::SixteenNine).piece("FireButton"), piece);
    EXPECT_EQ(keys::read(keys::HudLayout4x3), "");
    EXPECT_TRUE(engine::GameObject::find("Canvas/ControlsScreen")) << "back on the Controls screen";
    // open() loads the scene anew, so the values can only have come from the store.
    EXPECT_EQ(open(scene).layout().piece("FireButton"), piece) << "opened again, it shows what was kept";
    EXPECT_EQ(rectOf(fire), kept);
  }
}

TEST_F(HudLayoutEditorTest, AJoystickZoneDragsLikeAPieceAndTouchesOnTheToolbarDragNothing) {
  HudLayoutEditor& editor = open();
  const Rect toolbar = rectOf(std::string(kEditor) + "/Toolbar");
  // Where the touch starts decides what it drags. This one starts inside the toolbar and travels
  // 300 away from it, and still no piece is selected or moved.
  drag({toolbar.x + 5, toolbar.y + 5}, {0, 300});
  EXPECT_EQ(editor.selected(), "");
  EXPECT_TRUE(editor.layout().isDefault());
  drag({200, 600}, {72, 0});  // the lower left, on no piece: the move stick's zone
  EXPECT_EQ(editor.selected(), "Move_Turn_Joystick_Left");
  EXPECT_NEAR(editor.layout().piece("Move_Turn_Joystick_Left").dx, 72, 1e-3f);
}

TEST_F(HudLayoutEditorTest, TheMirrorIsOneTapAndResetGoesBackToTheDefault) {
  HudLayoutEditor& editor = open();
  const std::string pause = std::string(kEditor) + "/PauseButton";
  const Rect was = rectOf(pause);
  press("Mirror");
  const Rect mirrored = rectOf(pause);
  // A piece keeps its width and swaps its distance to the left edge for the same distance to the
  // right one. On the 1280 wide screen, x = 20 with width 80 becomes 1280 - 20 - 80 = 1180.
  EXPECT_NEAR(mirrored.x, 1280 - was.x - was.width, 0.01f);
  // Mirrored, a drag still follows the finger.
  drag(middleOf(pause), {-50, 0});
  EXPECT_NEAR(rectOf(pause).x, mirrored.x - 50, 0.01f);
  // Reset takes back the drag and the mirror together, which is why the button returns to its very
  // first rectangle and one more press of Mirror turns mirroring on again.
  press("ResetLayout");
  EXPECT_TRUE(editor.layout().isDefault());
  EXPECT_EQ(rectOf(pause), was);
  press("Mirror");
  press("Done");
  EXPECT_EQ(keys::read(keys::LeftHanded), 1);
}

// What the player arranged in the editor is where the battle puts it.
TEST_F(HudLayoutEditorTest, TheBattlePutsEachPieceWhereTheEditorShowedIt) {
  HudLayoutEditor& editor = open();
  // The drag also selects the grenade button, so Smaller applies to it alone, while Mirror then
  // moves the whole layout.
  drag(middleOf(std::string(kEditor) + "/GrenadeButton"), {-400, -200});
  press("Smaller");
  press("Mirror");
  // The rectangles are copied now, because Done hides the editor and the battle scene then
  // replaces it.
  std::vector<std::pair<std::string, Rect>> shown;
  for (const auto& rect : editor.pieces)
    if (rect && rect->gameObject().name() != "ReloadButton" && rect->gameObject().name() != "WeaponButton")
      shown.emplace_back(rect->gameObject().name(), rectOf(std::string(kEditor) + "/" + rect->gameObject().name()));
  // Guards the comparison below: with an empty list that loop would pass without comparing
  // anything.
  ASSERT_EQ(shown.size(), 7u);
  press("Done");
  ASSERT_EQ(world.loadSceneNow("GamePlay"), std::nullopt);
  frame();
  for (const auto& [name, rect] : shown) {
    const Rect battle = rectOf("Canvas/" + name);
    EXPECT_NEAR(battle.x, rect.x, 0.01f) << name;
    EXPECT_NEAR(battle.y, rect.y, 0.01f) << name;
    EXPECT_NEAR(battle.width, rect.width, 0.01f) << name;
  }
}

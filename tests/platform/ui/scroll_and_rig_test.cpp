// The stage menus' widgets: the clicked button's identity, the scroll
// view's drag and spring, and the UI camera rig.

#include <string>
#include <vector>

#include "platform/scene/reflect.h"
#include "platform/ui/binding.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_camera_rig.h"
#include "ui_fixture.h"

namespace {

// Notes which button reported the click it is called for.
class Teller : public engine::Component {
  // Tests the parts a stage menu is put together from: telling which button was clicked, a content
  // strip that springs or is dragged, and panels that move against a camera rig. Teller is a
  // component whose operation buttons call by name; it asks the UI who was clicked and writes the
  // answer down. The other tests set a target, a touch or a rig position, step, and read the
  // anchored position that comes out.
  ENGINE_COMPONENT(Teller, engine::Component)
  std::vector<std::string> heard;
  // Outside a click there is no sender. The null is written down as "nobody", so that such a call
  // also leaves an entry.
  void Tell() {
    const engine::GameObject* sender = engine::ui::clickedObject();
    heard.push_back(sender ? sender->name() : "nobody");
  }
};

}  // namespace

// The buttons' bindings find the operation by these strings, so a rename has to be made in both
// places.
ENGINE_REFLECT(Teller) { r.op("Tell", &Teller::Tell); }

namespace {

using uitest::Rect;
using uitest::Vec2;

class StageWidgetsTest : public uitest::UiTest {};

TEST_F(StageWidgetsTest, AnOperationSharedByButtonsReadsWhichOneWasClicked) {
  engine::GameObject& holder = world.createObject("Holder");
  Teller& teller = holder.addComponent<Teller>();
  for (const char* name : {"3", "7"}) {
    engine::GameObject& b = widget(*root, name, Rect{0, 0, 50, 50});
    // Both buttons carry the same binding to the same holder, so only the clicked object can tell
    // them apart.
    b.addComponent<engine::ui::Button>().onClick.push_back({engine::Ref<engine::GameObject>(&holder), "Teller", "Tell", {}});
  }
  // The clicks go against the order of creation, so the list heard must follow the clicks and not
  // the order the buttons were made in.
  engine::GameObject::find("Canvas/7")->getComponent<engine::ui::Button>()->click();
  engine::GameObject::find("Canvas/3")->getComponent<engine::ui::Button>()->click();
  teller.Tell();  // called by code, outside a click
  EXPECT_EQ(teller.heard, (std::vector<std::string>{"7", "3", "nobody"}));
  EXPECT_EQ(engine::ui::clickedObject(), nullptr);
}

TEST_F(StageWidgetsTest, TheSpringEasesTheContentOntoItsTargetAndStops) {
  engine::GameObject& content = widget(*root, "Content", Rect{0, 0, 100, 100});
  auto& spring = content.addComponent<engine::ui::ScrollSpring>();
  spring.target = {-725, 0};
  // Six frames are enough to get under way but not to arrive, hence the strict bounds on both
  // sides.
  step(6);
  const float x = content.getComponent<engine::ui::RectTransform>()->anchoredPosition.x;
  EXPECT_LT(x, 0);
  EXPECT_GT(x, -725) << "it eases, it does not jump";
  step(120);
  // The content lands on the target itself, and the spring then disables its own component.
  EXPECT_FLOAT_EQ(content.getComponent<engine::ui::RectTransform>()->anchoredPosition.x, -725);
  EXPECT_FALSE(spring.enabled()) << "at the target it stops";
  EXPECT_TRUE(spring.arrived());
}

TEST_F(StageWidgetsTest, ADragMovesTheContentSidewaysAndStopsItsSpring) {
  // At this size the canvas scale is 1, so a drag of 100 pixels is also 100 canvas units.
  engine::Screen::setSize(1280, 720);
  engine::GameObject& view = widget(*root, "View", Rect{0, 0, 1280, 300});
  view.addComponent<engine::ui::Image>();
  engine::GameObject& content = widget(view, "Content", Rect{0, 0, 100, 100});
  auto& spring = content.addComponent<engine::ui::ScrollSpring>();
  // The target is where the content starts, so a spring that kept running would pull against the
  // drag.
  spring.target = {0, 0};
  spring.setEnabled(false);
  auto& scroll = view.addComponent<engine::ui::ScrollView>();
  scroll.content = engine::Ref<engine::ui::RectTransform>(content.getComponent<engine::ui::RectTransform>());
  step();
  spring.setEnabled(true);
  press(1, {600, 150});
  EXPECT_FALSE(spring.enabled());
  // The touch moves 100 to the left and 20 down, and only the sideways part reaches the content: 0
  // - 100 = -100.
  input().touchMove(1, {500, 170});
  step();
  release(1, {500, 170});
  const Vec2 at = content.getComponent<engine::ui::RectTransform>()->anchoredPosition;
  EXPECT_FLOAT_EQ(at.x, -100);
  EXPECT_FLOAT_EQ(at.y, 0) << "a horizontal strip keeps its height";
}

TEST_F(StageWidgetsTest, TheCameraRigShiftsItsPanelsTheOtherWay) {
  engine::GameObject& panels = widget(*root, "Panels", Rect{0, 0, 1280, 720});
  engine::GameObject& rig = widget(*root, "CameraUI", Rect{2000, 0, 0, 0});
  rig.addComponent<engine::ui::UICameraRig>().view =
      engine::Ref<engine::ui::RectTransform>(panels.getComponent<engine::ui::RectTransform>());
  step();
  EXPECT_FLOAT_EQ(panels.getComponent<engine::ui::RectTransform>()->anchoredPosition.x, -2000);
  // The shift follows the rig's position and does not add up: going from 2000 to 4000 gives -4000,
  // not -6000.
  rig.getComponent<engine::ui::RectTransform>()->anchoredPosition.x = 4000;
  step();
  EXPECT_FLOAT_EQ(panels.getComponent<engine::ui::RectTransform>()->anchoredPosition.x, -4000);
}

}  // namespace

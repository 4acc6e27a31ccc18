#pragma once
// A world with one canvas (reference 1280 x 720, following the height) on
// a screen of the test's size, widgets placed by their top-left corner in
// canvas units, and taps fed through the input layer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ads.h"
#include "platform/input/input.h"
#include "platform/gui/gui.h"
#include "platform/device/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/world_fixture.h"

namespace uitest {

using engine::Vec2;
using engine::ui::Rect;

class UiTest : public test::WorldTest {
 protected:
  UiTest() { root = &makeCanvas("Canvas"); }
  // `first` runs before the canvas makes the UI (to make services in a chosen order).
  explicit UiTest(const std::function<void(engine::World&)>& first) {
    first(world);
    root = &makeCanvas("Canvas");
  }
  ~UiTest() override { engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

  engine::input::Input& input() { return world.service<engine::input::Input>(); }
  engine::ui::UiSystem& ui() { return world.service<engine::ui::UiSystem>(); }

  engine::GameObject& makeCanvas(const std::string& name, int sortingOrder = 0) {
    engine::GameObject& o = world.createObject(name);
    o.addComponent<engine::ui::Canvas>().sortingOrder = sortingOrder;
    return o;
  }

  // A child of `parent` at x, y with size w, h (canvas units, top-left pivot).
  engine::GameObject& widget(engine::GameObject& parent, const std::string& name, Rect at) {
    engine::GameObject& o = world.createObject(name);
    o.transform().setParent(&parent.transform(), false);
    auto& rt = o.addComponent<engine::ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {at.x, at.y};
    rt.sizeDelta = {at.width, at.height};
    return o;
  }

  // A button whose click records "<name>:Say <name>" through a Probe.
  engine::ui::Button& button(engine::GameObject& parent, const std::string& name, Rect at) {
    engine::GameObject& o = widget(parent, name, at);
    o.addComponent<engine::ui::Image>();
    auto& b = o.addComponent<engine::ui::Button>();
    test::Probe& probe = o.addComponent<test::Probe>();
    b.onClick.push_back({engine::Ref<engine::GameObject>(&o), "Probe", "Say", name});
    (void)probe;
    return b;
  }

  // A 300 x 60 banner at the top left, drawn over the UI from the next frame on.
  std::shared_ptr<engine::ads::BannerView> topLeftBanner() {
    auto& ads = world.service<engine::ads::AdsService>();
    engine::ads::AdsSettings settings = ads.settings();
    settings.drawOverlay = true;
    settings.fillLatencySeconds = 0;
    ads.configure(settings);
    auto banner = ads.createBanner("b", engine::ads::AdSize{300, 60}, engine::ads::AdPosition::TopLeft);
    banner->loadAd(engine::ads::AdRequest::Builder().build());
    return banner;
  }

  void press(int id, Vec2 at) {
    input().touchDown(id, at);
    step();
  }
  void release(int id, Vec2 at) {
    input().touchUp(id, at);
    step();
  }
  void tap(Vec2 at, int id = 1) {
    press(id, at);
    release(id, at);
  }

  // Entries of the form "<who>:Say <what>" recorded so far.
  static std::vector<std::string> clicks() {
    std::vector<std::string> out;
    for (const auto& e : test::journal())
      if (e.find(":Say ") != std::string::npos) out.push_back(e);
    return out;
  }

  engine::GameObject* root = nullptr;
};

}  // namespace uitest

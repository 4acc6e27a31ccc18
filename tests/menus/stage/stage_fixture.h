#pragma once
// The stage flow's scenes as the game has them (assets/scenes), over an
// in-memory store, clicked through their own buttons.

#include <gtest/gtest.h>

#include <string>

#include "menus/stage/menu_controller.h"
#include "platform/device/device.h"
#include "platform/scene/game_object.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "support/game_fixture.h"

class StageSceneTest : public GameTest {
 protected:
  static constexpr const char* kMain = "Canvas/Panels/Main/";

  void load(const std::string& scene) {
    ASSERT_FALSE(world.loadSceneNow(scene).has_value());
    frame();
  }

  MenuController& menu() {
    engine::GameObject* holder = engine::GameObject::find("MenuController");
    EXPECT_NE(holder, nullptr);
    return *holder->getComponent<MenuController>();
  }

  static engine::GameObject* object(const std::string& path) {
    engine::GameObject* o = engine::GameObject::find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  static bool shown(const std::string& path) {
    const engine::GameObject* o = engine::GameObject::find(path);
    return o && o->activeInHierarchy();
  }
  // Clicks the active button at `path` (a path under the stage menu's panels when it has no "Canvas/").
  void click(const std::string& path) {
    const std::string full = path.rfind("Canvas/", 0) == 0 ? path : kMain + path;
    engine::GameObject* o = object(full);
    ASSERT_TRUE(o && o->activeInHierarchy()) << full << " is not shown";
    ASSERT_TRUE(o->getComponent<engine::ui::Button>()->click()) << full;
  }
  void backKey() {
    engine::Device::setBackPressed(true);
    frame();
    engine::Device::setBackPressed(false);
  }
  static int stored(const std::string& key, int absent = -1) { return engine::Prefs::getInt(key, absent); }
};

#pragma once
// A world over the game's own assets and an in-memory store, with every
// component class registered: what a battle scene runs on, built in code.

#include <gtest/gtest.h>

#include <memory>
#include <ranges>
#include <string>
#include <string_view>

#include "app/components.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/store/prefs.h"
#include "platform/text/localization.h"

class GameTest : public testing::Test {
 protected:
  GameTest() {
    app::registerComponents();
    engine::Prefs::use(store.get());
  }
  // The language is the process's: a test that picks one leaves English behind.
  ~GameTest() override {
    engine::Prefs::use(nullptr);
    engine::Localization::setLanguage("en");
  }

  // Advances `seconds` of real time in frames of `dt`.
  void run(double seconds, double dt = 1.0 / 50.0) {
    const auto frames = static_cast<long>(seconds / dt + 0.5);
    for (long i = 0; i < frames; ++i) world.step(dt);
  }
  void frame(double dt = 1.0 / 50.0) { world.step(dt); }

  engine::GameObject& make(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject& o = world.createObject(name);
    if (parent) o.transform().setParent(&parent->transform(), false);
    return o;
  }

  int countNamed(const std::string& name) {
    int n = 0;
    for (engine::Scene* scene : world.scenes())
      for (auto& root : scene->roots()) n += root->name() == name;
    return n;
  }

  // The object at the '/'-path `path` (its root must be active), made active
  // with everything above it, as if each panel on the way were shown.
  static engine::GameObject* shownAlongThePath(std::string_view path) {
    engine::GameObject* at = nullptr;
    for (const auto part : std::views::split(path, '/')) {
      const std::string_view name(part.begin(), part.end());
      engine::GameObject* next = at ? nullptr : engine::GameObject::find(name);
      if (at)
        for (const auto& child : at->children())
          if (child->name() == name) next = &*child;
      if (!(at = next)) return nullptr;
      at->setActive(true);
    }
    return at;
  }

  std::unique_ptr<engine::PrefStore> store = engine::makeMemoryPrefStore();
  engine::World world;
};

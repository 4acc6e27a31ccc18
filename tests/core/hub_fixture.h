#pragma once
// A world over an in-memory store with the game's components registered:
// a fresh install for every test.

#include <gtest/gtest.h>

#include <memory>

#include "app/components.h"
#include "platform/scene/world.h"
#include "platform/store/prefs.h"

class HubTest : public testing::Test {
 protected:
  HubTest() {
    app::registerComponents();
    engine::Prefs::use(store.get());
  }
  ~HubTest() override { engine::Prefs::use(nullptr); }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1.0 / 60.0);
  }

  std::unique_ptr<engine::PrefStore> store = engine::makeMemoryPrefStore();
  engine::World world{engine::WorldOptions{GRIMFIELD_TEST_DATA "/assets"}};
};

/*
 * Builds rigs from JSON text instead of from code and checks that the animation components in them
 * work. Each test instantiates a template, runs the world and then looks up the component and the
 * moved transforms. The component types must be registered before a description naming them is
 * instantiated.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "anim_fixture.h"
#include "platform/anim/anim.h"
#include "platform/scene/template.h"

namespace {

// Scene and template files name the fields as the game code does; a copy
// made from such a description animates its own children.
class AnimSceneFieldsTest : public test::AnimTest {
 protected:
  // The registry is global while the fixture is built anew for each test, so these types are added
  // repeatedly in one process.
  AnimSceneFieldsTest() {
    engine::ComponentRegistry::global().add<engine::ClipPlayer>();
    engine::ComponentRegistry::global().add<engine::Animator>();
  }

  engine::GameObject& copyOf(const char* json) {
    auto root = std::make_shared<const nlohmann::json>(nlohmann::json::parse(json));
    engine::Template source("Rig", "Rig.json", root);
    return world.instantiate(source);
  }
};

TEST_F(AnimSceneFieldsTest, AClipPlayerFromSceneDataPlaysItsDefaultClip) {
  engine::GameObject& rig = copyOf(R"({
    "name": "Rig",
    "components": [ { "type": "ClipPlayer", "clips": ["slide_loop", "raise"], "defaultClip": "slide_loop",
                      "playAutomatically": true } ],
    "children": [ { "name": "Arm", "children": [ { "name": "Hand" } ] } ] })");
  run(0.25);
  // No code calls play(): the default clip starts by itself during the run above.
  auto* player = rig.getComponent<engine::ClipPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->isPlaying("slide_loop"));
  EXPECT_TRUE(player->hasClip("raise"));
  EXPECT_NEAR(rig.transform().find("Arm")->localPosition().x, 0.5, 1e-5);
}

TEST_F(AnimSceneFieldsTest, AnAnimatorFromSceneDataRunsItsGraphWithRootMotion) {
  engine::GameObject& rig = copyOf(R"({
    "name": "Rig",
    "components": [ { "type": "Animator", "graph": "walker", "applyRootMotion": true } ],
    "children": [ { "name": "Arm" } ] })");
  run(0.5);
  auto* animator = rig.getComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->currentStateName(), "Walk");
  // Root motion moves the rig itself, not a child, so the distance shows on the root transform.
  EXPECT_NEAR(rig.transform().localPosition().z, 0.5, 1e-5);
}

}  // namespace

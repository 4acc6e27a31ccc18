// The battle scene's death: the view falls with the first-person body held
// to it, so no part of the body sweeps through the camera, and the eye stays
// above the ground.

#include <gtest/gtest.h>

#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

class DeathCamera : public GameTest {};

TEST_F(DeathCamera, theViewFallsWithTheBodyHeldToItAndStaysAboveTheGround) {
  Game_Controller::Instance().selected_Level = 1;
  ASSERT_EQ(world.loadSceneNow("GamePlay"), std::nullopt);
  frame();
  GameController* battle = Game_Controller::Instance().ref_gameController.get();
  engine::GameObject* body = engine::GameObject::find("Player_Controller/Camera/Body");
  ASSERT_TRUE(battle && body && engine::Camera::main());
  engine::Transform& eye = engine::Camera::main()->transform();
  const engine::Vec3 bodyAt = body->transform().localPosition();
  const engine::Quat bodyTurn = body->transform().localRotation();
  const float eyeHeight = eye.position().y;

  battle->ref_HealthSlider->setFillAmount(0.11f);
  battle->updatePlayerHealthBar();  // the last hit
  ASSERT_TRUE(battle->is_GameEventComplete);
  float lowest = eyeHeight;
  for (int i = 0; i < 90; ++i) {
    frame(1.0 / 60);
    lowest = std::min(lowest, eye.position().y);
    EXPECT_LT(glm::distance(body->transform().localPosition(), bodyAt), 0.01f) << "frame " << i << ": only its idle bob";
    EXPECT_GT(std::abs(glm::dot(body->transform().localRotation(), bodyTurn)), 0.9999f) << "frame " << i;
  }
  EXPECT_LT(eye.position().y, eyeHeight - 0.5f) << "the view falls";
  EXPECT_GT(lowest, 0.4f) << "the eye stays above the ground";
}

}  // namespace

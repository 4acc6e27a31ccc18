// The physics components read from a scene file by their field names.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "physics_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;

// Derives from testing::Test directly because the world must be built with this fixture's folder,
// after the scene file has been written.
class SceneFields : public testing::Test {
 protected:
  SceneFields() {
    // The scene names its components by type string, so the types are registered before any test
    // body loads one.
    auto& registry = engine::ComponentRegistry::global();
    registry.add<engine::BoxCollider>();
    registry.add<engine::SphereCollider>();
    registry.add<engine::CapsuleCollider>();
    registry.add<engine::Rigidbody>();
    fs::create_directories(dir_ / "scenes");
  }
  // The test's world is a local, so it is gone before the folder is removed.
  ~SceneFields() override { fs::remove_all(dir_); }

  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  void writeScene(const std::string& json) { std::ofstream(dir_ / "scenes" / "physics.json") << json; }

  // The process id keeps test processes running at the same time out of each other's folders.
  const fs::path dir_ = fs::temp_directory_path() / ("grimfield-physics-" + std::to_string(::getpid()));
};

TEST_F(SceneFields, EveryFieldIsReadByItsName) {
  writeScene(R"({ "objects": [
    { "name": "Zone", "components": [
        { "type": "BoxCollider", "isTrigger": true, "center": [1, 2, 3], "size": [4, 5, 6] } ] },
    { "name": "Ball", "components": [ { "type": "SphereCollider", "radius": 0.75 } ] },
    { "name": "Zombie", "position": [0, 0, 10], "components": [
        { "type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "direction": 2 },
        { "type": "Rigidbody", "mass": 70, "useGravity": false, "isKinematic": true } ] }
  ] })");
  engine::World world{engine::WorldOptions{dir_}};
  ASSERT_EQ(world.loadSceneNow("physics"), std::nullopt);

  auto* zone = engine::GameObject::find("Zone")->getComponent<engine::BoxCollider>();
  ASSERT_TRUE(zone);
  EXPECT_TRUE(zone->isTrigger);
  EXPECT_TRUE(test::near(zone->center, {1, 2, 3}));
  // All three numbers differ, so swapped axes would show.
  EXPECT_TRUE(test::near(zone->size, {4, 5, 6}));
  EXPECT_EQ(engine::GameObject::find("Ball")->getComponent<engine::SphereCollider>()->radius, 0.75f);

  engine::GameObject& zombie = *engine::GameObject::find("Zombie");
  auto* capsule = zombie.getComponent<engine::CapsuleCollider>();
  EXPECT_EQ(capsule->radius, 0.4f);
  EXPECT_EQ(capsule->height, 1.8f);
  EXPECT_EQ(capsule->direction, 2);
  auto* body = zombie.getComponent<engine::Rigidbody>();
  EXPECT_EQ(body->mass, 70.0f);
  EXPECT_FALSE(body->useGravity);
  EXPECT_TRUE(body->isKinematic);

  // Loaded colliders are in the world at once: the capsule lies along z.
  auto hit = engine::Physics::raycast(Vec3(0, 0, 0), Vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, capsule);
  // Direction 2 lays the capsule along z, where it reaches 1.8 / 2 = 0.9 from its centre. Upright
  // it would be met at 10 - 0.4 = 9.6.
  EXPECT_NEAR(hit->distance, 10 - 0.9f, 1e-4f);
}

}  // namespace

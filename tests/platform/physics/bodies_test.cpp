// Rigid bodies: gravity, landing, forces, kinematic bodies moved by code,
// and bodies coming and going under their colliders.

#include <string>

#include "physics_fixture.h"

namespace {

using engine::ForceMode;
using engine::Rigidbody;
using engine::Vec3;
using test::near;

class Bodies : public test::PhysicsTest {
 protected:
  // A 20 x 1 x 20 slab whose top is at y = 0.
  void ground() { box("Ground", {0, -0.5f, 0}, {20, 1, 20}); }

  // The box has the default size, 1 on each side, so a crate at rest on a surface at y = 0 has its
  // centre at 0.5. The landing tests below count on that.
  Rigidbody& crate(std::string name, const Vec3& position) {
    auto& c = box(std::move(name), position);
    return c.gameObject().addComponent<Rigidbody>();
  }
};

TEST_F(Bodies, GravityPullsDownByDefault) {
  EXPECT_TRUE(near(engine::Physics::gravity(), {0, -9.81f, 0}));
  Rigidbody& body = crate("Crate", {0, 10, 0});
  step(25);  // half a second
  const float y = body.transform().position().y;
  // The formula gives 10 - 1.23 = 8.77. Adding up speed step by step drifts a little from it, so
  // the position gets a wider tolerance than the speed.
  EXPECT_NEAR(y, 10 - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(body.velocity().y, -9.81f * 0.5f, 0.01f);

  // Gravity is one global setting, and the change reaches a body that is already falling.
  engine::Physics::setGravity({0, 0, 0});
  step(10);
  EXPECT_NEAR(body.velocity().y, -9.81f * 0.5f, 0.01f) << "no more pull: it keeps its speed";
}

TEST_F(Bodies, AFallingBodyLandsOnAStaticBoxAndItsObjectFollows) {
  ground();
  Rigidbody& body = crate("Crate", {0, 5, 0});
  // Three seconds: the fall of 4.5 takes just under one, and the rest lets the crate settle.
  step(150);
  EXPECT_NEAR(body.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(body.velocity().y, 0, 0.05f);
  EXPECT_TRUE(near(body.transform().up(), {0, 1, 0}, 1e-3f)) << "a flat landing does not tip it";

  auto hit = engine::Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject().name(), "Crate");
  // From y = 10 down to the crate's top at 1 is 9.
  EXPECT_NEAR(hit->distance, 9, 0.03f) << "rays meet the body where it came to rest";
}

TEST_F(Bodies, RaysMeetAFastBodyWhereTheStepLeftIt) {
  Rigidbody& body = crate("Crate", {0, 10, 0});
  body.setVelocity({0, -30, 0});  // 0.6 units per step
  step();
  const Vec3 p = body.transform().position();
  // The crate must have moved by more than half its height for the rays to tell old from new. It
  // is now near 9.4, spanning 8.9 to 9.9, where it spanned 9.5 to 10.5. The first ray, near 8.95,
  // meets only the new place; the second, near 9.95, would meet only the old one.
  ASSERT_LT(p.y, 9.5f);
  EXPECT_EQ(firstHit({-5, p.y - 0.45f, 0}, {1, 0, 0}), "Crate") << "its bottom, below where it was";
  EXPECT_EQ(firstHit({-5, p.y + 0.55f, 0}, {1, 0, 0}), "") << "above its top";
}

TEST_F(Bodies, ForcesChangeVelocityByTheirMode) {
  struct Case {
    ForceMode mode;
    // Force and Acceleration act over the coming step, so the speed is still 0 right after the
    // call. Impulse and VelocityChange act at once, and the step adds nothing. Mass counts for
    // Force (10 / 2 * 0.02 = 0.1) and Impulse (10 / 2 = 5), not for the other two.
    float before, after;  // x velocity right after the call, and after one step
  };
  // Mass 2, a push of 10 along x, one step of 0.02 s.
  const Case cases[] = {
      {ForceMode::Force, 0, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 0, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2, 10.0f / 2},
      {ForceMode::VelocityChange, 10, 10},
  };
  for (const Case& c : cases) {
    Rigidbody& body = crate("Crate", {0, 0, 0});
    body.mass = 2;
    body.useGravity = false;
    step();
    body.addForce({10, 0, 0}, c.mode);
    EXPECT_NEAR(body.velocity().x, c.before, 1e-4f) << static_cast<int>(c.mode);
    step();
    EXPECT_NEAR(body.velocity().x, c.after, 1e-4f) << static_cast<int>(c.mode);
    // The next case puts its crate on the same spot, so this one has to be gone by then or the two
    // would push each other.
    world.destroy(body.gameObject());
    step();
  }
}

TEST_F(Bodies, AKinematicBodyFollowsItsTransformAndIgnoresForces) {
  Rigidbody& body = crate("Mover", {0, 3, 0});
  body.isKinematic = true;
  step(5);
  EXPECT_TRUE(near(body.transform().position(), {0, 3, 0})) << "no gravity";
  body.addForce({100, 0, 0}, ForceMode::VelocityChange);
  body.transform().setPosition({0.5f, 3, 0});
  step();
  EXPECT_TRUE(near(body.transform().position(), {0.5f, 3, 0}));
  // 0.5 in one step of 0.02 s is 25 units/s. The push of 100 given before has left no trace in it.
  EXPECT_NEAR(body.velocity().x, 0.5f / 0.02f, 1e-2f) << "its speed is how far code moved it per step";
}

TEST_F(Bodies, KinematicBodiesHoldUpAndPushDynamicOnes) {
  auto& slab = box("Slab", {0, -0.5f, 0}, {20, 1, 20});
  slab.gameObject().addComponent<Rigidbody>().isKinematic = true;
  Rigidbody& body = crate("Crate", {0, 3, 0});
  // Two seconds are enough: the fall of 2.5 takes about 0.7.
  step(100);
  EXPECT_NEAR(body.transform().position().y, 0.5f, 0.03f) << "it lands on the kinematic slab";

  // A kinematic wall sweeps in along x at 2 units/s and shoves the crate ahead.
  auto& wall = box("Wall", {-3, 1, 0}, {1, 2, 4});
  wall.gameObject().addComponent<Rigidbody>().isKinematic = true;
  for (int i = 1; i <= 100; ++i) {
    // 0.04 per step of 0.02 s makes 2 units/s. The wall's front starts at x = -2.5, reaches the
    // crate's side at -0.5 after about 50 steps, and the wall ends centred at x = 1.
    wall.transform().setPosition({-3 + 0.04f * static_cast<float>(i), 1, 0});
    step();
  }
  // Half the wall and half the crate make 1 between their centres; 0.9 leaves 0.1 for overlap at
  // the contact.
  EXPECT_GT(body.transform().position().x, wall.transform().position().x + 0.9f) << "the crate stays ahead of the wall";
}

TEST_F(Bodies, AKinematicBodysSpeedHoldsWhenTheFirstDynamicBodyComes) {
  // With no dynamic body around, code still moves the platform by 0.01 per step.
  auto& platform = box("Platform", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody& carrier = platform.gameObject().addComponent<Rigidbody>();
  carrier.isKinematic = true;
  const auto carry = [&](int from, int to) {
    for (int i = from; i <= to; ++i) {
      // Worked out from the step number, so the second call goes on at 0.51 where the first ended
      // at 0.50, with no jump that would show up as speed.
      platform.transform().setPosition({0.01f * static_cast<float>(i), -0.5f, 0});
      step();
    }
  };
  carry(1, 50);
  EXPECT_NEAR(carrier.velocity().x, 0.5f, 1e-3f);

  // Placed 0.02 above its resting height on the platform, so the landing hardly disturbs it.
  Rigidbody& body = crate("Crate", {0.5f, 0.52f, 0});
  carry(51, 60);
  EXPECT_NEAR(carrier.velocity().x, 0.5f, 1e-3f);
  // Had the 0.5 travelled so far counted as one step's movement, the platform would seem to move
  // at 25 units/s and throw the crate. Speeds from 0.2 to 0.8 pass.
  EXPECT_NEAR(body.velocity().x, 0.5f, 0.3f) << "the crate is carried along, not flung";
  EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, ASlabMovedWhileNothingFellIsWhereItWentWhenACrateFalls) {
  // With no dynamic body about, code moves a kinematic slab and a plain
  // box far off; crates dropped later meet them where they went, not where
  // they stood.
  auto& slab = box("Slab", {0, -0.5f, 0}, {4, 1, 4});
  slab.gameObject().addComponent<Rigidbody>().isKinematic = true;
  auto& shelf = box("Shelf", {0, -0.5f, 20}, {4, 1, 4});
  // These steps let the simulation take in both boxes at their old places, so that there is
  // something to be left behind.
  step(3);
  slab.transform().setPosition({30, -0.5f, 0});
  shelf.transform().setPosition({-30, -0.5f, 0});
  step(3);

  Rigidbody& overOldPlaces = crate("Over the old places", {0, 1, 0});
  Rigidbody& overSlab = crate("Over the slab", {30, 1, 0});
  Rigidbody& overShelf = crate("Over the shelf", {-30, 1, 0});
  step(100);
  // Two seconds of free fall cover nearly 20 units, so a crate that met nothing is far below -5 by
  // now.
  EXPECT_LT(overOldPlaces.transform().position().y, -5) << "nothing is left where they stood";
  EXPECT_NEAR(overSlab.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(overShelf.transform().position().y, 0.5f, 0.03f);
}

TEST_F(Bodies, ABodyPlacedByCodeGoesOnFromThere) {
  Rigidbody& body = crate("Crate", {0, 10, 0});
  step(10);
  body.transform().setPosition({7, 20, 0});
  step();
  const Vec3 p = body.transform().position();
  EXPECT_NEAR(p.x, 7, 1e-4f);
  EXPECT_LT(p.y, 20);
  // After ten steps the crate falls at about 2 units/s, so one more step takes it down by about
  // 0.04, to 19.96. Had its old place won, y would be below 10.
  EXPECT_GT(p.y, 19.9f);
}

TEST_F(Bodies, ColliderStaysWhenItsBodyGoesAndFallsWhenABodyComes) {
  ground();
  auto& collider = box("Crate", {0, 5, 0});
  step(10);
  EXPECT_NEAR(collider.transform().position().y, 5, 1e-6f) << "no body: a fixed collider";

  auto& body = collider.gameObject().addComponent<Rigidbody>();
  step(20);
  // Twenty steps are 0.4 s, a fall of about 0.8 that ends near 4.2.
  EXPECT_LT(collider.transform().position().y, 4.5f) << "with a body it falls";

  // Only the body component is destroyed; the object and its collider remain. The step after it
  // lets the removal take effect before the height is noted.
  world.destroy(body);
  step();
  const float y = collider.transform().position().y;
  step(10);
  EXPECT_NEAR(collider.transform().position().y, y, 1e-6f) << "without its body it stays put";
  EXPECT_EQ(firstHit({0, 10, 0}, {0, -1, 0}), "Crate") << "and is still there for rays";
}

TEST_F(Bodies, ADisabledBodyNeitherMovesNorTakesVelocity) {
  Rigidbody& body = crate("Crate", {0, 5, 0});
  body.setEnabled(false);
  step(10);
  EXPECT_NEAR(body.transform().position().y, 5, 1e-6f);
  body.setVelocity({1, 0, 0});
  // The velocity is dropped, not kept for later, which is why it is set again once the body is
  // enabled.
  EXPECT_TRUE(near(body.velocity(), Vec3(0)));

  body.setEnabled(true);
  body.setVelocity({1, 0, 0});
  step(10);
  // 1 unit/s over ten steps of 0.02 s is 0.2.
  EXPECT_NEAR(body.transform().position().x, 0.2f, 1e-3f);
  EXPECT_LT(body.transform().position().y, 5);
}

}  // namespace

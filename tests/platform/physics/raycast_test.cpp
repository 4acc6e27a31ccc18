// Rays: the first hit with its point, normal and distance, what rays ignore,
// and that they see colliders where their objects are at the moment of the
// cast, between steps too.

#include <cmath>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace {

using engine::Physics::raycast;
using engine::Vec3;
using test::near;

// Adds nothing to the base fixture. Rays go through the static engine::Physics::raycast, which is
// not handed a world.
class Raycast : public test::PhysicsTest {};

TEST_F(Raycast, ReportsTheNearestOfSeveralBoxesWithPointNormalAndDistance) {
  // Made far to near, so the broadphase order is not the answer.
  box("Far", {0, 0, 30});
  box("Middle", {0.2f, 0, 20});
  // Depth 2 puts its front face at z = 9. The small x and y offsets make the ray strike away from
  // the centre, where the normal must still be straight along -z.
  auto& nearest = box("Near", {-0.2f, 0.1f, 10}, Vec3(1, 1, 2));
  box("Aside", {5, 0, 5});

  // No step has run yet, so this also shows that new colliders are visible to rays as soon as they
  // are made.
  auto hit = raycast(Vec3(0), Vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject().name(), "Near");
  EXPECT_NEAR(hit->distance, 9.0f, 1e-5f);
  EXPECT_TRUE(near(hit->point, {0, 0, 9}));
  EXPECT_TRUE(near(hit->normal, {0, 0, -1}));
  EXPECT_EQ(hit->collider, &nearest);

  // Far's back face is at z = 30.5, so a ray starting at z = 40 travels 9.5. The order of the
  // boxes is now reversed and Far must win over Near.
  auto fromBehind = raycast(Vec3(0, 0, 40), Vec3(0, 0, -1));
  ASSERT_TRUE(fromBehind);
  EXPECT_EQ(fromBehind->gameObject().name(), "Far");
  EXPECT_NEAR(fromBehind->distance, 9.5f, 1e-5f);
  EXPECT_TRUE(near(fromBehind->normal, {0, 0, 1}));
}

TEST_F(Raycast, HonoursMaxDistanceLayersAndSkipsTriggers) {
  box("Wall", {0, 0, 10});  // near face at 9.5
  auto& zone = box("Zone", {0, 0, 5});
  zone.isTrigger = true;
  // The front faces along the ray are at 2.5 for Ignored, 4.5 for Zone, 6.5 for Enemy and 9.5 for
  // Wall, so each mask below exposes a different one.
  box("Ignored", {0, 0, 3}).gameObject().setLayer(2);
  box("Enemy", {0, 0, 7}).gameObject().setLayer(9);

  struct Case {
    const char* what;
    float maxDistance;
    std::uint32_t mask;
    const char* expected;
  };
  // A mask has one bit per layer, so 1u << 9 admits only Enemy. The distance limit is inclusive:
  // 9.5 reaches the wall and 9.49 does not.
  const Case cases[] = {
      {"default mask: the Ignore Raycast layer and triggers are passed", engine::kInfinity,
       engine::kDefaultRaycastLayers, "Enemy"},
      {"every layer", engine::kInfinity, engine::kAllLayers, "Ignored"},
      {"layer 0 only", engine::kInfinity, 1u << 0, "Wall"},
      {"layer 9 only", engine::kInfinity, 1u << 9, "Enemy"},
      {"no layer", engine::kInfinity, 0, ""},
      {"just short of the wall", 9.49f, 1u << 0, ""},
      {"exactly at the wall", 9.5f, 1u << 0, "Wall"},
      {"zero length", 0, engine::kAllLayers, ""},
      {"negative length", -1, engine::kAllLayers, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(firstHit(Vec3(0), {0, 0, 1}, c.maxDistance, c.mask), c.expected) << c.what;
}

TEST_F(Raycast, WeighsMovingAndFixedCollidersAlike) {
  box("Wall", {0, 0, 10});
  auto& zombie = box("Zombie", {0, 0, 5});
  // The body makes the zombie a moving collider while the wall, having none, is a fixed one. The
  // nearest hit has to be chosen across both kinds.
  zombie.gameObject().addComponent<engine::Rigidbody>().isKinematic = true;
  step();
  struct Case {
    const char* what;
    Vec3 zombieAt;
    const char* expected;
    float distance;
  };
  // Each box reaches 0.5 in front of its centre. In the closest case the zombie's face is at 8.4
  // and its back at 9.4, just short of the wall's face at 9.5.
  const Case cases[] = {
      {"the zombie in front of the wall", {0, 0, 5}, "Zombie", 4.5f},
      {"the zombie behind it", {0, 0, 15}, "Wall", 9.5f},
      {"the zombie aside", {3, 0, 5}, "Wall", 9.5f},
      {"the zombie just in front", {0, 0, 8.9f}, "Zombie", 8.4f},
  };
  for (const Case& c : cases) {
    zombie.transform().setPosition(c.zombieAt);
    auto hit = raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->gameObject().name(), c.expected) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
    // Stepping after the cast means each moved pose is first seen by a ray before any step has
    // handled it.
    step();
  }
}

TEST_F(Raycast, AnEndlessRayIsExactFarAway) {
  box("Distant", {0, 0, 50000}, Vec3(10));
  auto hit = raycast(Vec3(0), Vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject().name(), "Distant");
  // Floats near 50000 are about 0.004 apart, so a tolerance of 0.01 allows only a couple of
  // rounding steps.
  EXPECT_NEAR(hit->distance, 49995.0f, 0.01f);
}

TEST_F(Raycast, MeetsRotatedAndScaledBoxesOnTheirFaces) {
  // Turned 45 degrees about y: the ray along z meets the edge at z = 10 - √2/2.
  auto& turned = box("Turned", {0, 0, 10});
  turned.transform().setEulerAngles({0, 45, 0});
  // The ray is moved 0.1 off the edge so that one face, and one normal, is the clear answer. That
  // face recedes at 45 degrees, which adds 0.1 to the distance: 10 - 0.707 + 0.1 = 9.393.
  auto hit = raycast(Vec3(0.1f, 0, 0), Vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject().name(), "Turned");
  EXPECT_NEAR(hit->distance, 10 - std::sqrt(0.5f) + 0.1f, 1e-4f);
  EXPECT_TRUE(near(hit->normal, glm::normalize(Vec3(1, 0, -1)), 1e-4f));

  // Scale 4 on x and a centre offset of 2, scaled too: the box spans x 16..20.
  auto& wide = box("Wide", {10, 0, 0});
  wide.transform().setLocalScale({4, 1, 1});
  // The centre moves to x = 10 + 2 * 4 = 18 and the half width becomes 0.5 * 4 = 2, so the near
  // face is at 16.
  wide.center = {2, 0, 0};
  hit = raycast(Vec3(0, 0, 0), Vec3(1, 0, 0));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject().name(), "Wide");
  EXPECT_NEAR(hit->distance, 16.0f, 1e-4f);
  EXPECT_TRUE(near(hit->normal, {-1, 0, 0}));

  // A child box under a scaled, turned parent takes both.
  auto& parent = object("Parent", {0, 0, -20});
  parent.transform().setLocalScale(Vec3(2));
  parent.transform().setEulerAngles({0, 90, 0});
  auto& part = box("Part", Vec3(0));
  // Passing false keeps the local pose, so the part takes on the parent's scale and turn instead
  // of being adjusted to stay in place.
  part.transform().setParent(&parent.transform(), false);
  part.transform().setLocalPosition({1, 0, 0});  // world: 2 along the parent's x, which is -z
  hit = raycast(Vec3(0), Vec3(0, 0, -1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject().name(), "Part");
  // The part's centre is at z = -22 and its half size is doubled to 1, so the face toward the ray
  // is at -21.
  EXPECT_NEAR(hit->distance, 22.0f - 1.0f, 1e-4f);
}

TEST_F(Raycast, MeetsSpheresAndCapsulesOnTheirCurvedSurfaces) {
  sphere("Ball", {0, 0, 10}, 2);
  auto& pill = object("Pill", {0, 0, -10});
  auto& capsule = pill.addComponent<engine::CapsuleCollider>();
  capsule.radius = 0.5f;
  // The height includes both caps: 3 / 2 - 0.5 = 1.
  capsule.height = 3;  // caps' centres at y ±1
  auto& rod = object("Rod", {10, 0, 0});
  auto& lying = rod.addComponent<engine::CapsuleCollider>();
  lying.direction = 2;  // along z
  lying.height = 4;     // radius 0.5: caps' centres at z ±1.5

  struct Case {
    const char* what;
    Vec3 origin, dir;
    const char* expected;
    float distance;
    Vec3 normal;
  };
  // A ray 1 off the centre of a sphere of radius 2 enters √(4 - 1) = 1.732 before the centre's
  // depth, at 8.268.
  const float slant = 10 - std::sqrt(4.0f - 1.0f);
  // The slanted case passes 0.3 below the lower cap's centre, so it enters √(0.25 - 0.09) = 0.4
  // before the axis, at 5 - 0.4 = 4.6. The height of 1.6 misses because the pill ends at y = 1.5.
  const Case cases[] = {
      {"sphere head on", Vec3(0), {0, 0, 1}, "Ball", 8, {0, 0, -1}},
      {"sphere off centre", {1, 0, 0}, {0, 0, 1}, "Ball", slant, glm::normalize(Vec3(1, 0, -std::sqrt(3.0f)))},
      {"sphere from above", {0, 10, 10}, {0, -1, 0}, "Ball", 8, {0, 1, 0}},
      {"capsule side", Vec3(0, 0.5f, 0), {0, 0, -1}, "Pill", 9.5f, {0, 0, 1}},
      {"capsule top cap", {0, 10, -10}, {0, -1, 0}, "Pill", 8.5f, {0, 1, 0}},
      {"capsule bottom cap, slanted", {0, -1.0f - 0.3f, -5}, {0, 0, -1}, "Pill",
       5 - std::sqrt(0.25f - 0.09f), glm::normalize(Vec3(0, -0.3f, std::sqrt(0.25f - 0.09f)))},
      {"capsule above its cap", {0, 1.6f, 0}, {0, 0, -1}, "", 0, {}},
      {"lying capsule, end on", {10, 0, 10}, {0, 0, -1}, "Rod", 8, {0, 0, 1}},
      {"lying capsule, across", {0, 0, 1.2f}, {1, 0, 0}, "Rod", 9.5f, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    auto hit = raycast(c.origin, c.dir);
    EXPECT_EQ(hit ? hit->gameObject().name() : "", c.expected) << c.what;
    // The name check has already failed on a wrong hit or miss. This avoids reading an empty hit,
    // and skips the placeholder distance and normal of the case that expects none.
    if (!hit || !*c.expected) continue;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
    EXPECT_TRUE(near(hit->normal, c.normal, 1e-4f)) << c.what;
    EXPECT_TRUE(near(hit->point, c.origin + c.dir * c.distance, 1e-4f)) << c.what;
  }
}

TEST_F(Raycast, PassesOutOfTheColliderItStartsIn) {
  sphere("Self", Vec3(0), 1);
  box("Other", {0, 0, 5});
  EXPECT_EQ(firstHit(Vec3(0), {0, 0, 1}), "Other") << "the shooter's own collider";
  // The ray starts at the centre of Other, with Self behind it, so nothing is left to hit.
  EXPECT_EQ(firstHit({0, 0, 5}, {0, 0, 1}), "") << "from inside the last one";
}

TEST_F(Raycast, DisabledCollidersAndInactiveObjectsAreNotHitUntilBack) {
  auto& front = box("Front", {0, 0, 5});
  auto& back = box("Back", {0, 0, 10});
  step();
  ASSERT_EQ(firstHit(Vec3(0), {0, 0, 1}), "Front");

  // Enabling and activating take effect on the next ray without a step. The steps further down
  // check that stepping does not bring the colliders back.
  front.setEnabled(false);
  EXPECT_EQ(firstHit(Vec3(0), {0, 0, 1}), "Back");
  back.gameObject().setActive(false);
  EXPECT_EQ(firstHit(Vec3(0), {0, 0, 1}), "");
  step(3);
  EXPECT_EQ(firstHit(Vec3(0), {0, 0, 1}), "");

  back.gameObject().setActive(true);
  EXPECT_EQ(firstHit(Vec3(0), {0, 0, 1}), "Back");
  front.setEnabled(true);
  EXPECT_EQ(firstHit(Vec3(0), {0, 0, 1}), "Front");

  world.destroy(front.gameObject());
  // Unlike a disabled collider, the destroyed one is only checked after a step has run.
  step();
  EXPECT_EQ(firstHit(Vec3(0), {0, 0, 1}), "Back");
}

TEST_F(Raycast, SeesObjectsMovedByCodeAtOnceEvenWithinOneFrame) {
  // A zombie: a kinematic body at the root, its hit box on a child part.
  auto& zombie = object("Zombie", {0, 0, 10});
  zombie.addComponent<engine::Rigidbody>().isKinematic = true;
  auto& head = box("Head", Vec3(0));
  head.transform().setParent(&zombie.transform(), false);
  head.transform().setLocalPosition({0, 1.5f, 0});
  // And a plain collider with no body at all.
  auto& crate = box("Crate", {3, 0, 10});
  step();

  const Vec3 headRay(0, 1.5f, 0);
  ASSERT_EQ(firstHit(headRay, {0, 0, 1}), "Head");
  // Only the root is moved. The head's own local position stays the same, so its collider has to
  // be found through the parent.
  zombie.transform().setPosition({20, 0, 10});
  EXPECT_EQ(firstHit(headRay, {0, 0, 1}), "") << "the head went with its parent";
  EXPECT_EQ(firstHit({20, 1.5f, 0}, {0, 0, 1}), "Head");

  crate.transform().setPosition({0, 0, 4});  // moved again in the same frame
  EXPECT_EQ(firstHit(Vec3(0), {0, 0, 1}), "Crate");
  // The crate at z = 4 ends at y = 0.5, below the head ray at y = 1.5, so it cannot hide the head.
  zombie.transform().setPosition({0, 0, 2});
  EXPECT_EQ(firstHit(headRay, {0, 0, 1}), "Head");
  step();
  EXPECT_EQ(firstHit(headRay, {0, 0, 1}), "Head") << "and the step leaves it there";
  EXPECT_TRUE(near(head.transform().position(), {0, 1.5f, 2}));
}

TEST_F(Raycast, FollowsSizesChangedByCode) {
  auto& wall = box("Wall", {0, 0, 10});
  EXPECT_EQ(firstHit({0, 3, 0}, {0, 0, 1}), "");
  // Before this the wall ends at y = 0.5 and the ray at y = 3 passes over it. Afterwards it spans
  // y -4..4. The size is simply assigned, with no further call to announce the change.
  wall.size = {1, 8, 1};
  EXPECT_EQ(firstHit({0, 3, 0}, {0, 0, 1}), "Wall");
  auto& ball = sphere("Ball", {0, 0, -10}, 1);
  ball.radius = 4;
  auto hit = raycast(Vec3(0), Vec3(0, 0, -1));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 6, 1e-4f);
}

TEST_F(Raycast, AnObjectMovedToNotANumberStaysWhereItWas) {
  auto& wall = box("Wall", {0, 0, 10});
  wall.transform().setPosition({std::nanf(""), 0, 10});
  // The last valid pose, z = 10, stays in use for rays instead of the collider vanishing or
  // turning invalid.
  EXPECT_EQ(firstHit(Vec3(0), {0, 0, 1}), "Wall");
  step();
  wall.transform().setPosition({0, 0, 20});
  auto hit = engine::Physics::raycast(Vec3(0), Vec3(0, 0, 1));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 19.5f, 1e-5f) << "and follows again once it has a pose";
}

TEST_F(Raycast, RefusesADirectionOfZeroLength) {
  box("Wall", {0, 0, 0});
  EXPECT_FALSE(raycast(Vec3(0, 0, -5), Vec3(0)));
  EXPECT_EQ(firstHit({0, 0, -5}, {0, 0, 7}), "Wall") << "a direction of any length is made unit";
  auto hit = raycast(Vec3(0, 0, -5), Vec3(0, 0, 7));
  // The distance is in world units, from z = -5 to the face at -0.5, and is not measured in
  // multiples of the direction's length of 7.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
}

}  // namespace

namespace {

// Rays see a collider wherever a change above it in the hierarchy put it,
// though its own transform did not change: a sync passes over only objects
// at the top of their scene that did not change since it last looked.
TEST_F(Raycast, FollowsCollidersMovedByWhatIsAboveThem) {
  struct Case {
    const char* what;
    bool detach;  // made top of its scene keeping its local pose, rather than its parent moved
  };
  for (const Case c : {Case{"the parent moved", false}, Case{"taken from its parent, keeping its local pose", true}}) {
    SCOPED_TRACE(c.what);
    // Each case gets its own world, so nothing is left over from the one before. The fixture's own
    // world stays empty.
    engine::World fresh;
    auto& holder = fresh.createObject("Holder");
    holder.transform().setPosition({0, 0, 10});
    auto& crate = fresh.createObject("Crate");
    crate.addComponent<engine::BoxCollider>();
    crate.transform().setParent(&holder.transform(), false);
    // Lets a step take in the starting pose, so that what follows is a change made after the last
    // look.
    fresh.step(1.0 / 60);
    ASSERT_EQ(firstHit(Vec3(0), {0, 0, 1}), "Crate");
    if (c.detach) crate.transform().setParent(nullptr, false);  // now at the origin
    else holder.transform().setPosition({0, 0, -10});
    fresh.step(1.0 / 60);
    EXPECT_EQ(firstHit({0, 0, 20}, {0, 0, -1}), "Crate");
    const auto hit = raycast(Vec3(0, 0, 20), Vec3(0, 0, -1));
    ASSERT_TRUE(hit);
    // The name alone would also match a crate left at z = 10, at a distance of 9.5. The distance
    // tells them apart: the crate's face is at z = 0.5 when detached and at -9.5 when its parent
    // moved.
    EXPECT_NEAR(hit->distance, c.detach ? 19.5f : 29.5f, 1e-4f);
  }
}

}  // namespace

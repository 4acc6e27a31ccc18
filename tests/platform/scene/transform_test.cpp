// World and local poses through a parent chain, re-parenting, movement.

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/math.h"
#include "support/world_fixture.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Space;
using engine::Transform;
using engine::Vec3;

// Checks how a chain of transforms turns local values into world values and back. The fixture
// builds Base, Arm and Hand afresh for each test, so a test may move or re-parent them freely. The
// expected numbers are worked by hand from that chain: a local offset is scaled by the parent,
// then turned by it, then added to its position. Both near overloads share one tolerance and
// return a result that EXPECT_TRUE can print. The Euler angle table at the end needs no world.
constexpr float kTolerance = 1e-4f;

// Compares component by component, not by distance. The type of the first argument picks the
// overload, so callers can write the expected vector as a plain {x, y, z}.
testing::AssertionResult near(const Vec3& actual, const Vec3& expected) {
  if (glm::all(glm::epsilonEqual(actual, expected, kTolerance))) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                     << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation: q and -q are the same turn.
testing::AssertionResult near(const Quat& actual, const Quat& expected) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so this
  // limit lets through a difference of about 1.6 degrees.
  if (std::abs(glm::dot(actual, expected)) > 1 - kTolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "rotations differ";
}

// Base (1,0,0) turned 90 degrees about +Y, scale 2; Arm at local (0,0,1);
// Hand at local (0,1,0) on the arm, turned 90 degrees about +X.
class Transforms : public test::WorldTest {
 protected:
  GameObject& base = world.createObject("Base");
  GameObject& arm = world.createObject("Arm");
  GameObject& hand = world.createObject("Hand");
  // These references are initialised from the objects above, so they must stay declared after
  // them.
  Transform& b = base.transform();
  Transform& a = arm.transform();
  Transform& h = hand.transform();

  Transforms() {
    b.setLocalPosition({1, 0, 0});
    b.setLocalEulerAngles({0, 90, 0});
    b.setLocalScale(Vec3(2));
    // Passing false keeps Arm's local scale at 1, so it takes on Base's scale of 2. Keeping the
    // world pose would leave a local scale of 0.5 and break the doubled offsets the tests expect.
    a.setParent(&b, false);
    a.setLocalPosition({0, 0, 1});
    h.setParent(&a, false);
    h.setLocalPosition({0, 1, 0});
    h.setLocalEulerAngles({90, 0, 0});
  }
};

TEST_F(Transforms, WorldPoseComposesThroughTheParentChain) {
  // +Z turned 90 degrees about +Y is +X; the parent's scale doubles the offsets.
  EXPECT_TRUE(near(a.position(), {3, 0, 0}));
  // Arm has no turn of its own, so Hand's offset (0,1,0) only doubles: (3,0,0) + (0,2,0).
  EXPECT_TRUE(near(h.position(), {3, 2, 0}));
  EXPECT_TRUE(near(h.rotation(), engine::quatFromEuler({0, 90, 0}) * engine::quatFromEuler({90, 0, 0})));
  EXPECT_TRUE(near(h.lossyScale(), Vec3(2)));
  // The pitch about +X takes +Z to -Y, and the yaw about +Y then leaves that direction alone.
  EXPECT_TRUE(near(h.forward(), {0, -1, 0}));
  EXPECT_TRUE(near(h.transformPoint({0, 0, 1}), h.position() + Vec3(0, -2, 0)));
  EXPECT_TRUE(near(h.inverseTransformPoint(h.transformPoint({1, 2, 3})), {1, 2, 3}));
  EXPECT_TRUE(near(h.eulerAngles(), {90, 90, 0}));
}

TEST_F(Transforms, SettingAWorldValueWritesTheMatchingLocalOne) {
  a.setPosition({1, 0, 5});
  EXPECT_TRUE(near(a.position(), {1, 0, 5}));
  // The offset from Base is (0,0,5). Undoing the 90 degree yaw gives (-5,0,0), and dividing by the
  // scale of 2 gives (-2.5,0,0).
  EXPECT_TRUE(near(a.localPosition(), {-2.5f, 0, 0}));
  EXPECT_TRUE(near(h.position(), {1, 2, 5})) << "children follow";

  const Quat level = engine::quatFromEuler({0, 0, 0});
  h.setRotation(level);
  EXPECT_TRUE(near(h.rotation(), level));
  // Hand has to cancel the 90 degree yaw it inherits through Arm, so its local yaw is -90.
  EXPECT_TRUE(near(h.localRotation(), engine::quatFromEuler({0, -90, 0})));
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  struct Case {
    const char* name;
    bool worldPositionStays;
  };
  for (const Case& c : {Case{"keeping the world pose", true}, Case{"keeping the local pose", false}}) {
    SCOPED_TRACE(c.name);
    GameObject& loose = world.createObject("Loose");
    Transform& t = loose.transform();
    t.setLocalPosition({0, 0, 3});
    t.setLocalEulerAngles({0, 45, 0});
    const Vec3 worldBefore = t.position();
    const Quat rotationBefore = t.rotation();

    t.setParent(&b, c.worldPositionStays);
    EXPECT_EQ(t.parent(), &b);
    EXPECT_EQ(loose.parent(), &base);
    if (c.worldPositionStays) {
      EXPECT_TRUE(near(t.position(), worldBefore));
      EXPECT_TRUE(near(t.rotation(), rotationBefore));
      EXPECT_TRUE(near(t.lossyScale(), Vec3(1)));
      // Base scales by 2, so a world scale of 1 needs a local scale of 0.5.
      EXPECT_TRUE(near(t.localScale(), Vec3(0.5f)));
    } else {
      EXPECT_TRUE(near(t.localPosition(), {0, 0, 3}));
      // The kept local offset now goes through Base: (0,0,3) doubles to (0,0,6), turns to (6,0,0)
      // and lands at (7,0,0).
      EXPECT_TRUE(near(t.position(), b.transformPoint({0, 0, 3})));
    }

    // Detaching puts it back at the top of the scene, in the same place.
    const Vec3 attachedWorld = t.position();
    // With the second argument left out, the world pose is expected to stay, whichever way the
    // object was attached.
    t.setParent(nullptr);
    EXPECT_EQ(t.parent(), nullptr);
    EXPECT_TRUE(near(t.position(), attachedWorld));
    // Looks for the object by address, so another root with the same name could not satisfy the
    // check.
    EXPECT_NE(std::find_if(world.activeScene().roots().begin(), world.activeScene().roots().end(),
                           [&](auto& r) { return r.get() == &loose; }),
              world.activeScene().roots().end());
    world.destroy(loose);
    step();
  }
}

TEST_F(Transforms, ARefusedCycleChangesNothing) {
  // Hand is Base's grandchild, so this would close a loop. The check has to look up the whole
  // chain, not just at the direct parent.
  b.setParent(&h);
  EXPECT_EQ(b.parent(), nullptr);
  EXPECT_EQ(h.parent(), &a);
  EXPECT_NE(engine::log::captured().find("its own descendant"), std::string::npos);
}

TEST_F(Transforms, DetachChildrenKeepsTheirWorldPoses) {
  const Vec3 armWorld = a.position();
  b.detachChildren();
  EXPECT_EQ(b.childCount(), 0);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_TRUE(near(a.position(), armWorld));
  EXPECT_EQ(h.parent(), &a) << "only direct children are detached";
}

TEST_F(Transforms, LookAtTurnsForwardToTheTarget) {
  GameObject& eye = world.createObject("Eye");
  Transform& e = eye.transform();
  e.setPosition({0, 1, 0});
  // The target is at the eye's own height, so the view stays level and up remains +Y.
  e.lookAt(Vec3(10, 1, 0));
  EXPECT_TRUE(near(e.forward(), {1, 0, 0}));
  EXPECT_TRUE(near(e.up(), {0, 1, 0}));

  e.lookAt(h);
  EXPECT_TRUE(near(e.forward(), glm::normalize(h.position() - e.position())));

  const Quat before = e.rotation();
  // There is no direction to look in here: the difference is the zero vector, which cannot be
  // normalised.
  e.lookAt(e.position());
  EXPECT_TRUE(near(e.rotation(), before)) << "looking at its own position keeps the rotation";
}

TEST_F(Transforms, RotateAndTranslateInOwnAxesOrWorldAxes) {
  struct Case {
    const char* name;
    Space space;
    Vec3 forwardAfterYaw;  // after rotating 90 degrees about +Y
    Vec3 moved;            // after translating by (0, 0, 1)
  };
  // The object is pitched 90 degrees (its forward points down, -Y).
  const Case cases[] = {
      {"own axes", Space::Self, {1, 0, 0}, {0, -1, 0}},
      {"world axes", Space::World, {0, -1, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = world.createObject("Mover").transform();
    t.setLocalEulerAngles({90, 0, 0});
    // The move comes before any yaw, so own axes still means forward is -Y and the step lands at
    // (0,-1,0).
    t.translate({0, 0, 1}, c.space);
    EXPECT_TRUE(near(t.position(), c.moved));
    // In own axes the yaw acts before the pitch, so forward swings to +X. In world axes it acts
    // after the pitch, on a forward that already lies along the Y axis, and changes nothing.
    t.rotate(Vec3(0, 90, 0), c.space);
    EXPECT_TRUE(near(t.forward(), c.forwardAfterYaw));
    t.rotate(engine::axis::up, -90, c.space);
    EXPECT_TRUE(near(t.forward(), {0, -1, 0})) << "the axis-angle form turns back";
  }
}

TEST_F(Transforms, TranslateInOwnAxesIgnoresTheParentScale) {
  // Arm's own axes are Base's: forward is +X; a step of 1 is 1 world unit.
  a.translate({0, 0, 1});
  // From (3,0,0) one unit along +X gives 4; applying Base's scale to the step would give 5.
  EXPECT_TRUE(near(a.position(), {4, 0, 0}));
}

TEST_F(Transforms, RootAndFindByPath) {
  EXPECT_EQ(&h.root(), &b);
  EXPECT_EQ(&b.root(), &b);
  EXPECT_EQ(b.find("Arm/Hand"), &h);
  EXPECT_EQ(b.find("Arm"), &a);
  EXPECT_EQ(b.find("Hand"), nullptr) << "a path goes one level at a time";
  EXPECT_EQ(b.find("Arm/Nope"), nullptr);
  EXPECT_TRUE(h.isChildOf(b));
  EXPECT_FALSE(b.isChildOf(h));
  EXPECT_EQ(GameObject::find("Base/Arm/Hand"), &hand);
  EXPECT_EQ(world.activeScene().findPath("/Base/Arm"), &arm);
}

}  // namespace

namespace {

// Each angle is read back wrapped into one turn: -30 becomes 330 and 450 becomes 90. At a pitch of
// 90 or -90, yaw and roll turn about the same axis, so only their combination can be recovered;
// those rows set no roll and expect the whole turn back as yaw. The 89.5 row is close to that pole
// but must still keep yaw and roll apart.
TEST(EulerAngles, ComeBackAsTheyWereSetInZeroTo360) {
  struct Case {
    engine::Vec3 set;
    engine::Vec3 read;
  };
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-30, -45, -60}, {330, 315, 300}},
      {{0, 450, 0}, {0, 90, 0}},
      {{90, 30, 0}, {90, 30, 0}},    // looking straight down: the yaw survives
      {{-90, 200, 0}, {270, 200, 0}},  // straight up
      {{89.5f, 10, 5}, {89.5f, 10, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.set.x << ", " << c.set.y << ", " << c.set.z);
    const engine::Vec3 got = engine::eulerFromQuat(engine::quatFromEuler(c.set));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(got, c.read, 0.01f))) << got.x << ", " << got.y << ", " << got.z;
  }
}

}  // namespace

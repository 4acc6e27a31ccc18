// Trigger and collision reports: their order, who gets them, the contact
// points, and callbacks that destroy or deactivate what they touch.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vec3;
using test::Contacts;
using test::near;
using Reports = std::vector<std::string>;

// Every object made by these helpers carries a Contacts recorder, so both sides of a pair write to
// the log. Objects made directly with box() or sphere() have none and stay silent unless a test
// adds one.
class ContactReports : public test::PhysicsTest {
 protected:
  // A 2 x 2 x 2 trigger volume at the origin that records what it hears.
  Contacts& zone(std::string name = "Zone") {
    auto& c = box(std::move(name), Vec3(0), Vec3(2));
    c.isTrigger = true;
    return c.gameObject().addComponent<Contacts>();
  }

  // A ball of radius 0.25 with a kinematic body, moved by code.
  GameObject& ball(std::string name, const Vec3& position) {
    auto& s = sphere(std::move(name), position, 0.25f);
    s.gameObject().addComponent<Rigidbody>().isKinematic = true;
    s.gameObject().addComponent<Contacts>();
    return s.gameObject();
  }

  // A unit crate with a dynamic body, recording.
  GameObject& crate(std::string name, const Vec3& position) {
    auto& c = box(std::move(name), position);
    c.gameObject().addComponent<Rigidbody>();
    c.gameObject().addComponent<Contacts>();
    return c.gameObject();
  }

  // The slab is 1 thick and centred at y = -0.5, which puts its top face at y = 0, the height the
  // contact points are checked against.
  GameObject& ground() {
    auto& g = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    g.gameObject().addComponent<Contacts>();
    return g.gameObject();
  }

  // What a pair's report looks like: `a` hears of `b`, then `b` of `a`.
  static Reports pair(std::string_view hook, std::string_view a, std::string_view b) {
    // Callers compare whole vectors with ==, so the order of these two entries is part of what is
    // tested.
    return {std::string(a) + ":" + std::string(hook) + " " + std::string(b),
            std::string(b) + ":" + std::string(hook) + " " + std::string(a)};
  }
  static Reports concatenate(Reports a, const Reports& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  // Steps frames until `report` is heard, at most `limit`; its frame number or -1.
  int stepUntil(std::string_view report, int limit = 200) {
    // Each pass drains the log through reports(), so the matching frame's reports are gone on
    // return and the caller's next reports() starts with the following frame.
    for (int i = 0; i < limit; ++i) {
      step();
      for (const auto& r : reports())
        if (r == report) return i;
    }
    return -1;
  }
};

TEST_F(ContactReports, ATriggerReportsEnterStayExitInOrderToBothSides) {
  zone();
  GameObject& b = ball("Ball", {-3, 0, 0});
  box("Wall", {0, 0, 10}, Vec3(4));
  // The ball (radius 0.25) touches the zone (x -1..1) while |x| < 1.25.
  for (int k = 0; k <= 20; ++k) {
    // The ball moves 0.3 per frame: k = 5 is x = -1.5, still outside, k = 6 is -1.2, the first
    // overlap, k = 14 is 1.2, the last, and k = 15 is 1.5, outside again.
    const float x = -3 + 0.3f * static_cast<float>(k);
    b.transform().setPosition({x, 0, 0});
    step();
    Reports expected;
    if (k == 6) expected = pair("OnTriggerEnter", "Zone", "Ball");
    // The frame of the enter carries no stay, and the frame of the exit carries none either, so
    // each frame expects a single pair at most.
    if (k > 6 && k < 15) expected = pair("OnTriggerStay", "Zone", "Ball");
    if (k == 15) expected = pair("OnTriggerExit", "Zone", "Ball");
    EXPECT_EQ(reports(), expected) << "ball at x = " << x;
    if (k == 10) {
      // At k = 10 the ball is at the origin and reaches up to y = 0.25. The ray at y = 0.8 clears
      // it but crosses the zone, which reaches y = 1, so only the trigger could stop it before the
      // wall.
      EXPECT_EQ(firstHit({0, 0.8f, -5}, {0, 0, 1}), "Wall") << "the trigger does not block the ray";
    }
  }
}

TEST_F(ContactReports, TriggersNeedABodyOnOneSide) {
  zone();
  // No body at all: nobody hears of it.
  sphere("Plain", {5, 0, 0}, 0.25f).gameObject().addComponent<Contacts>();
  // A body on the parent: its child's collider counts as moving with it.
  GameObject& zombie = object("Zombie", {5, 0, 3});
  zombie.addComponent<Rigidbody>().isKinematic = true;
  GameObject& hitbox = world.createObject("Hitbox");
  hitbox.transform().setParent(&zombie.transform(), false);
  hitbox.addComponent<engine::BoxCollider>().size = Vec3(0.5f);
  hitbox.addComponent<Contacts>();
  step();
  // Reading the reports also empties the log, so the next check sees only what the moves below
  // cause.
  ASSERT_EQ(reports(), Reports{});

  GameObject::find("Plain")->transform().setPosition(Vec3(0));
  // The hitbox sits at its parent's origin and so spans x 0.25..0.75, inside the zone. Plain now
  // overlaps the zone as well, but neither of those two has a body, so the only pair expected is
  // the one naming the child that holds the collider, not Zombie.
  zombie.transform().setPosition({0.5f, 0, 0});
  step();
  EXPECT_EQ(reports(), pair("OnTriggerEnter", "Zone", "Hitbox"));
}

TEST_F(ContactReports, AKinematicCrowdReportsOnlyToTheTriggerItOverlaps) {
  zone();
  // Twenty-one balls in a row, each overlapping its neighbours; those with
  // |x| < 1.25 (numbers 6 to 14) touch the zone.
  std::vector<GameObject*> crowd;
  for (int i = 0; i <= 20; ++i) crowd.push_back(&ball("B" + std::to_string(i), {-3 + 0.3f * static_cast<float>(i), 0, 0}));
  // Builds the reports ball by ball in order of creation, with the zone's side first in each pair.
  // A change in the order of delivery fails the test even if the same reports arrive.
  const auto inZone = [](std::string_view hook) {
    Reports expected;
    for (int i = 6; i <= 14; ++i) {
      const Reports both = pair(hook, "Zone", "B" + std::to_string(i));
      expected.insert(expected.end(), both.begin(), both.end());
    }
    return expected;
  };
  step();
  EXPECT_EQ(reports(), inZone("OnTriggerEnter")) << "and nothing among the balls themselves";

  // All balls shift by the same 10 along z, so they still overlap each other while leaving the
  // zone, which ends at z = 1.
  for (GameObject* b : crowd) b->transform().setPosition(b->transform().position() + Vec3(0, 0, 10));
  step();
  EXPECT_EQ(reports(), inZone("OnTriggerExit"));
  step();
  EXPECT_EQ(reports(), Reports{});
}

TEST_F(ContactReports, AColliderTurnedTriggerReportsAtTheNextStep) {
  // Built by hand because zone() would make it a trigger from the start, and here the overlap has
  // to exist before the flag changes.
  auto& wall = box("Zone", Vec3(0), Vec3(2));
  wall.gameObject().addComponent<Contacts>();
  ball("Ball", Vec3(0));
  step();
  ASSERT_EQ(reports(), Reports{}) << "a fixed solid and a kinematic one do not report";
  wall.isTrigger = true;
  step();
  EXPECT_EQ(reports(), pair("OnTriggerEnter", "Zone", "Ball"));
}

TEST_F(ContactReports, ALandingReportsContactPointsWithNormalsTowardEachSide) {
  GameObject& g = ground();
  GameObject& c = crate("Crate", {0.3f, 2, -0.2f});
  ASSERT_GE(stepUntil("Crate:OnCollisionEnter Ground"), 0);

  const auto& crateSide = c.getComponent<Contacts>()->collisions;
  // reports() does not clear the collisions list, so it is read here, while it holds just the
  // enter. The steps below append a stay for each frame.
  ASSERT_EQ(crateSide.size(), 1u);
  EXPECT_EQ(crateSide[0].gameObject, &g);
  EXPECT_EQ(crateSide[0].collider, g.getComponent<Collider>());
  ASSERT_FALSE(crateSide[0].contacts.empty());
  for (const auto& contact : crateSide[0].contacts) {
    EXPECT_NEAR(contact.point.y, 0, 0.05f);
    // Half the crate's width plus 0.01 of slack: a contact may lie anywhere under the crate, up to
    // its edges.
    EXPECT_NEAR(contact.point.x, 0.3f, 0.51f);
    EXPECT_NEAR(contact.point.z, -0.2f, 0.51f);
    EXPECT_TRUE(near(contact.normal, {0, 1, 0}, 1e-3f)) << "from the ground toward the crate";
  }
  const auto& groundSide = g.getComponent<Contacts>()->collisions;
  ASSERT_EQ(groundSide.size(), 1u);
  EXPECT_EQ(groundSide[0].gameObject, &c);
  // Both sides get the same number of contact points, with the normal turned round for the ground.
  ASSERT_EQ(groundSide[0].contacts.size(), crateSide[0].contacts.size());
  EXPECT_TRUE(near(groundSide[0].contacts[0].normal, {0, -1, 0}, 1e-3f));

  step(3);
  EXPECT_EQ(reports(), (Reports{"Ground:OnCollisionStay Crate", "Crate:OnCollisionStay Ground",
                                "Ground:OnCollisionStay Crate", "Crate:OnCollisionStay Ground",
                                "Ground:OnCollisionStay Crate", "Crate:OnCollisionStay Ground"}));
  c.transform().setPosition({0, 5, 0});
  step();
  EXPECT_EQ(reports(), pair("OnCollisionExit", "Ground", "Crate"));
}

TEST_F(ContactReports, EachColliderOfABodyIsReportedAsItself) {
  GameObject& g = ground();
  // A dumbbell: one body, two spheres.
  GameObject& bell = object("Dumbbell", {0, 1, 0});
  auto& left = bell.addComponent<engine::SphereCollider>();
  // The centres are local offsets, so the spheres sit at x = -1 and x = 1 on one body and touch
  // the ground separately.
  left.center = {-1, 0, 0};
  auto& right = bell.addComponent<engine::SphereCollider>();
  right.center = {1, 0, 0};
  bell.addComponent<Rigidbody>();
  // And a crate landing on another one.
  crate("Lower", {5, 0.5f, 0});
  // Upper's underside starts at y = 1.5 and Lower's top is at y = 1, so it has 0.5 to fall within
  // the 100 steps.
  crate("Upper", {5, 2, 0});
  step(100);

  // The list holds every enter and stay since the start. A set reduces the repeats to the distinct
  // colliders that were reported.
  std::set<const Collider*> dumbbellParts;
  for (const auto& collision : g.getComponent<Contacts>()->collisions)
    if (collision.gameObject == &bell) dumbbellParts.insert(collision.collider);
  EXPECT_EQ(dumbbellParts, (std::set<const Collider*>{&left, &right}));

  std::set<std::string> lowerTouched;
  for (const auto& collision : GameObject::find("Lower")->getComponent<Contacts>()->collisions)
    lowerTouched.insert(collision.gameObject->name());
  EXPECT_EQ(lowerTouched, (std::set<std::string>{"Ground", "Upper"})) << "two dynamic bodies meet too";
}

TEST_F(ContactReports, CallbacksMayDestroyAndDeactivateWhatTheyTouch) {
  Contacts& z = zone();
  GameObject& doomed = ball("Doomed", {0, 0.5f, 0});
  GameObject& hidden = ball("Hidden", {0, -0.5f, 0});
  z.onReport = [&](Contacts&, std::string_view hook, Collider&) {
    // The later exit report runs this callback too. Returning early keeps it from using `doomed`,
    // which can no longer be found by then.
    if (hook != "OnTriggerEnter") return;
    world.destroy(doomed);
    hidden.setActive(false);
  };
  step();
  // Only two facts about this frame are checked. Whether the zone also hears of Hidden's enter is
  // left open, so the whole list is not compared.
  const Reports first = reports();
  EXPECT_NE(std::find(first.begin(), first.end(), "Zone:OnTriggerEnter Doomed"), first.end());
  EXPECT_EQ(std::find(first.begin(), first.end(), "Hidden:OnTriggerEnter Zone"), first.end())
      << "a deactivated object hears nothing more";
  EXPECT_EQ(GameObject::find("Doomed"), nullptr);

  step();
  EXPECT_EQ(reports(), Reports{"Zone:OnTriggerExit Hidden"}) << "the destroyed one leaves silently";
  step(3);
  EXPECT_EQ(reports(), Reports{});
}

TEST_F(ContactReports, AnObjectMayDestroyItselfFromItsOwnReport) {
  Contacts& z = zone("Pickup");
  // The report is logged before onReport runs, so the pickup's own enter is recorded even though
  // it destroys itself there.
  z.onReport = [&](Contacts& self, std::string_view, Collider&) { world.destroy(self.gameObject()); };
  ball("Player", {0, 0, 0});
  step();
  // The player still hears its half of the pair, although the pickup was destroyed during the
  // first half. No exit follows in later frames.
  EXPECT_EQ(reports(), pair("OnTriggerEnter", "Pickup", "Player"));
  step(3);
  EXPECT_EQ(reports(), Reports{});
  EXPECT_EQ(firstHit({0, 5, 0}, {0, -1, 0}), "Player");
}

TEST_F(ContactReports, ADisabledColliderLeavesWithAnExitAndComesBackWithAnEnter) {
  zone();
  GameObject& b = ball("Ball", Vec3(0));
  step(2);
  ASSERT_EQ(reports(), concatenate(pair("OnTriggerEnter", "Zone", "Ball"), pair("OnTriggerStay", "Zone", "Ball")));

  b.getComponent<Collider>()->setEnabled(false);
  step();
  // Both sides hear the exit, the ball included: its collider is off but its object is still
  // active, unlike the deactivated object in the test above.
  EXPECT_EQ(reports(), pair("OnTriggerExit", "Zone", "Ball"));
  step();
  EXPECT_EQ(reports(), Reports{});
  b.getComponent<Collider>()->setEnabled(true);
  step();
  EXPECT_EQ(reports(), pair("OnTriggerEnter", "Zone", "Ball"));
}

}  // namespace

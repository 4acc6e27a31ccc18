// The first-person kit: the touch look turns by the drag of a touch nobody
// else claimed and holds its pitch within limits; the damage handler dies
// once, in order: sound, report, death objects, removal.

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/weapons/first_person_kit.h"
#include "platform/weapons/kit_settings.h"
#include "weapons_fixture.h"

namespace {

using engine::Vec2;
using engine::input::Owner;

// Claims every touch that begins, in Update, as a joystick does.
class JoystickStandIn : public engine::Component {
  ENGINE_COMPONENT(JoystickStandIn, engine::Component)
  void Update() override {
    auto* in = engine::input::Input::current();
    // Only the Began phase is claimed, so a touch already under way keeps its owner.
    for (const auto& t : in->touches())
      if (t.phase == engine::input::Phase::Began) in->claim(t.id, Owner::Joystick);
  }
};
const engine::TypeInfo& JoystickStandIn::staticType() {
  static const engine::TypeInfo info = engine::TypeInfo::build<JoystickStandIn>("JoystickStandIn");
  return info;
}
// There are no fields to describe, but the type info built above still needs the function.
void JoystickStandIn::reflect(engine::Reflector<JoystickStandIn>&) {}

// The look sits on the rig and its pitch target is the child eye, so yaw is read from the parent
// and pitch from the child's local angles.
class TouchLookTest : public test::WeaponsTest {
 protected:
  TouchLookTest() {
    engine::weaponKitSettings().lookSensitivity = nullptr;  // the kit alone; the next fixture installs it again
    engine::GameObject& rig = make("Rig");
    engine::GameObject& eye = make("Eye", &rig);
    look = &rig.addComponent<engine::TouchLook>();
    // The two axes differ so that a mix-up shows. With 0.2 degrees per pixel, 100 pixels sideways
    // turn 10 degrees and 40 pixels down pitch 2 degrees.
    look->RotationSensitivity = {0.5f, 0.25f};
    look->degreesPerPixel = 0.2f;
    look->pitchTarget = engine::Ref<engine::GameObject>(eye);
    frame();
  }

  // The remainder brings an angle into -180 to 180, so 355 reads as -5 and can be compared with
  // small or negative values.
  float yaw() { return std::remainder(look->transform().eulerAngles().y, 360.0f); }
  float pitch() { return std::remainder(look->pitchTarget->transform().localEulerAngles().x, 360.0f); }
  // The frame between touching and moving lets the look take the touch at its starting point
  // before it travels. The finger is left down, so a test can go on moving it or lift it itself.
  void drag(int id, Vec2 from, Vec2 by) {
    input().touchDown(id, from);
    frame();
    input().touchMove(id, from + by);
    frame();
  }

  engine::TouchLook* look;
};

TEST_F(TouchLookTest, AFreeDragTurnsByThePixelsTimesSensitivity) {
  drag(1, {400, 300}, {100, 40});
  EXPECT_EQ(input().touch(1)->owner, Owner::Look);
  EXPECT_NEAR(yaw(), 100 * 0.5f * 0.2f, 1e-3f);
  EXPECT_NEAR(pitch(), 40 * 0.25f * 0.2f, 1e-3f);
  input().touchUp(1, {500, 340});
  frame();
  frame();
  EXPECT_FALSE(look->looking());
}

// A finger already looking when the pause or a result dialog stops time.
TEST_F(TouchLookTest, TheViewHoldsStillWhileTimeStandsAndTheFingerStaysItsOwn) {
  drag(1, {400, 300}, {100, 0});
  const float before = yaw();
  engine::Time::setTimeScale(0);
  // These 100 pixels, from 500 to 600, are dropped and not saved up. Once time runs again only the
  // move from 600 to 700 counts, which is 10 degrees more.
  input().touchMove(1, {600, 300});
  frame();
  EXPECT_NEAR(yaw(), before, 1e-4f);
  EXPECT_TRUE(look->looking());
  engine::Time::setTimeScale(1);
  input().touchMove(1, {700, 300});
  frame();
  EXPECT_NEAR(yaw(), before + 100 * 0.5f * 0.2f, 1e-3f);
}

TEST_F(TouchLookTest, AFingerComingDownAsTheLastOneLiftsTakesOver) {
  drag(1, {400, 300}, {10, 0});
  // The lift and the new touch fall into the same frame. The first finger gave 10 pixels and the
  // second gives 40, together 5 degrees; the gap of 190 pixels between the two fingers must not
  // count as a drag.
  input().touchUp(1, {410, 300});
  input().touchDown(2, {600, 300});
  frame();
  input().touchMove(2, {640, 300});
  frame();
  EXPECT_EQ(input().touch(2)->owner, Owner::Look);
  EXPECT_NEAR(yaw(), 50 * 0.5f * 0.2f, 1e-3f);
}

TEST_F(TouchLookTest, ATouchAJoystickClaimedFirstNeverTurnsTheView) {
  make("Joystick").addComponent<JoystickStandIn>();
  // Unclaimed, these 200 pixels would turn the view by 20 degrees.
  drag(2, {100, 500}, {200, 0});
  EXPECT_EQ(input().touch(2)->owner, Owner::Joystick);
  EXPECT_NEAR(yaw(), 0, 1e-3f);
  EXPECT_FALSE(look->looking());
}

TEST_F(TouchLookTest, ItPitchesOnFromWhereverAnotherControlLeftThePitch) {
  // The drag adds 2 degrees to the angle found on the eye, giving -18. A pitch remembered by the
  // look itself would give 2 and throw away the other control's work.
  look->pitchTarget->transform().setLocalEulerAngles({-20, 0, 0});
  drag(1, {400, 300}, {0, 40});
  EXPECT_NEAR(pitch(), -20 + 40 * 0.25f * 0.2f, 1e-3f);
}

TEST_F(TouchLookTest, ThePitchStopsAtItsLimits) {
  // 4000 pixels ask for 200 degrees, far beyond any limit. The move back, from y 4300 to -6000,
  // asks for 515 degrees the other way, so the second check meets the lower limit. The mouse's
  // touch id is used here, so the mouse is seen to turn the view like a finger.
  drag(engine::input::kMouseTouchId, {400, 300}, {0, 4000});
  EXPECT_NEAR(pitch(), look->maxPitch, 1e-3f);
  input().touchMove(engine::input::kMouseTouchId, {400, -6000});
  frame();
  EXPECT_NEAR(pitch(), look->minPitch, 1e-3f);
}

// Records, when the kit asks for the report, what had happened by then.
class RecordingHandler : public engine::DamageHandler {
  ENGINE_COMPONENT(RecordingHandler, engine::DamageHandler)
  std::vector<std::string> seen;

 protected:
  // Both facts go into one list as text, so a single comparison shows the state at the report and
  // how many reports there were.
  void reportDeath() override {
    auto* source = gameObject().getComponent<engine::AudioSource>();
    seen.push_back("sounds " + std::to_string(source->playedClips().size()));
    seen.push_back("remains " + std::to_string(engine::GameObject::find("Remains(Clone)") != nullptr));
  }
};
const engine::TypeInfo& RecordingHandler::staticType() {
  static const engine::TypeInfo info = engine::TypeInfo::build<RecordingHandler>("RecordingHandler");
  return info;
}
void RecordingHandler::reflect(engine::Reflector<RecordingHandler>&) {}

class DamageHandlerTest : public test::WeaponsTest {
 protected:
  // The audio source is required: reportDeath reads it without a null check. The last frame passes
  // before the test touches the handler.
  RecordingHandler& handlerOn(const std::string& name) {
    engine::GameObject& o = make(name);
    o.addComponent<engine::AudioSource>();
    auto& h = o.addComponent<RecordingHandler>();
    h.deathSound = {"sounds/zombies/death_1.wav"};
    h.deathObjects = {makeTemplate("Remains")};
    frame();
    return h;
  }
};

TEST_F(DamageHandlerTest, RunningOutOfHealthDiesOnceInOrder) {
  RecordingHandler& h = handlerOn("Soldier");
  engine::Ref<engine::GameObject> alive(h.gameObject());
  // 99 leaves the handler alive and 1 more kills it, so death comes at exactly 100 points of
  // damage.
  h.ApplyDamage(99);
  EXPECT_FALSE(h.dead());
  h.ApplyDamage(1);
  EXPECT_TRUE(h.dead());
  // One sound and no remains at the time of the report show that the sound comes before it and the
  // death objects after it.
  EXPECT_EQ(h.seen, (std::vector<std::string>{"sounds 1", "remains 0"}));
  EXPECT_EQ(countNamed("Remains(Clone)"), 1);
  // The object is removed only in the next frame, so these calls still reach a living component,
  // which must ignore them.
  h.Die();
  h.ApplyDamage(50);
  EXPECT_EQ(h.seen.size(), 2u) << "no second death";
  frame();
  EXPECT_FALSE(alive);
}

TEST_F(DamageHandlerTest, ADisabledHandlerDoesNotDie) {
  RecordingHandler& h = handlerOn("Soldier");
  h.setEnabled(false);
  h.Die();
  EXPECT_FALSE(h.dead());
  EXPECT_TRUE(h.seen.empty());
  EXPECT_EQ(countNamed("Remains(Clone)"), 0);
}

TEST_F(DamageHandlerTest, AHandlerThatIsNotDestroyedOnDeathIsDeactivated) {
  RecordingHandler& h = handlerOn("Soldier");
  h.destroyOnDeath = false;
  h.Die();
  frame();
  // The object is kept, so the handler's reference is still good after the frame; in the
  // destroying case only a Ref may be asked.
  EXPECT_FALSE(h.gameObject().activeSelf());
}

}  // namespace

// Scene files: a good one with references and a template, and malformed
// ones that must be refused with a precise message and change nothing.

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <string>
#include <vector>

#include "platform/anim/anim.h"
#include "platform/ui/after_delay.h"
#include "support/world_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using test::Probe;
using Calls = std::vector<std::string>;

class Loader : public test::WorldTest {
 protected:
  // A type has to be registered before a file names it, or the load is refused for an unknown
  // component type. The fixture is built anew for each test, so within one process the same types
  // are added to the global registry repeatedly.
  Loader() {
    // Components whose scene data names operations and assets.
    engine::ComponentRegistry::global().add<engine::ui::AfterDelay>();
    engine::ComponentRegistry::global().add<engine::ClipPlayer>();
    engine::ComponentRegistry::global().add<engine::Animator>();
  }
  static std::string sceneFile(std::string_view name) {
    return GRIMFIELD_TEST_DATA "/assets/scenes/" + std::string(name) + ".json";
  }
  static GameObject& object(std::string_view path) {
    GameObject* o = GameObject::find(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return *o;
  }
  static Probe& probe(std::string_view path) { return *object(path).getComponent<Probe>(); }
};

TEST_F(Loader, BuildsObjectsFieldsChildrenAndTemplateCopies) {
  ASSERT_EQ(world.loadSceneNow("good"), std::nullopt);
  EXPECT_EQ(world.activeScene().name(), "good");

  GameObject& player = object("Player");
  EXPECT_EQ(player.tag(), "Player");
  EXPECT_EQ(player.layer(), 8);
  // Values taken straight from the file are compared exactly; forward() and the camera's world
  // position come out of rotation and scale arithmetic, so they get a tolerance.
  EXPECT_TRUE(glm::all(glm::equal(player.transform().position(), Vec3(1, 2, 3))));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(player.transform().forward(), Vec3(1, 0, 0), 1e-5f)));
  EXPECT_TRUE(glm::all(glm::equal(player.transform().localScale(), Vec3(2))));
  // The camera is 2 units above the player in world space; under the player's scale of 2 that is a
  // local offset of length 1.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(object("Player/Camera").transform().position(), Vec3(1, 4, 3), 1e-5f)));

  const Probe& p = probe("Player");
  EXPECT_EQ(p.label, "player");
  EXPECT_EQ(p.speed, 2.5f);
  EXPECT_EQ(p.count, 3);
  EXPECT_FALSE(object("Player/Camera").getComponent<Probe>()->enabled());

  GameObject& loot = object("Loot");
  EXPECT_EQ(loot.tag(), "Loot") << "from the template";
  EXPECT_TRUE(glm::all(glm::equal(loot.transform().position(), Vec3(4, 0, 0)))) << "from the scene";
}

TEST_F(Loader, ResolvesReferencesAfterTheWholeFileIncludingForwardOnes) {
  ASSERT_EQ(world.loadSceneNow("good"), std::nullopt);
  // One probe and where its two references must lead. A null peer means that handle must be empty.
  // Targets are compared by address, since a template's copy and its original hold objects of the
  // same name.
  struct Case {
    const char* from;
    GameObject* target;
    Probe* peer;
  };
  const Case cases[] = {
      {"Player", &object("Spawner/Point"), &probe("Spawner")},  // both later in the file
      {"Player/Camera", &object("Player"), nullptr},
      {"Spawner", &object("Player/Camera"), &probe("Loot")},  // into a template copy
      {"Loot", &object("Loot/Lid"), nullptr},                 // inside the copy, not the checked original
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    const Probe& from = probe(c.from);
    EXPECT_EQ(from.target.get(), c.target);
    EXPECT_EQ(from.peer.get(), c.peer);
  }
}

TEST_F(Loader, WakesEverythingBeforeAnyStart) {
  ASSERT_EQ(world.loadSceneNow("good"), std::nullopt);
  EXPECT_EQ(take(), (Calls{"player:Awake", "player:OnEnable", "camera:Awake", "spawner:Awake", "spawner:OnEnable",
                           "crate:Awake", "crate:OnEnable"}))
      << "the disabled camera probe wakes but is not enabled";
  step(1, 0.02);
  const Calls calls = take();
  // Checking the first three records is enough: with the three Starts in front, no fixed step or
  // update can have run before them. The disabled camera probe has no Start among them.
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + 3), (Calls{"player:Start", "spawner:Start", "crate:Start"}));
}

TEST_F(Loader, LoadsAsynchronouslyOverSeveralFramesWithRisingProgress) {
  ASSERT_EQ(world.loadSceneNow("arena"), std::nullopt);
  auto load = world.loadSceneAsync("good");
  EXPECT_EQ(load->progress(), 0.0f);
  EXPECT_FALSE(load->isDone());

  std::vector<float> progress;
  // The bound of 10 frames ends the loop if the load never finishes. The old scene is checked
  // before each step, while the load is known to be unfinished.
  for (int frame = 0; frame < 10 && !load->isDone(); ++frame) {
    EXPECT_NE(GameObject::find("Boss"), nullptr) << "the old scene stays until the new one is ready";
    step();
    progress.push_back(load->progress());
  }
  ASSERT_TRUE(load->isDone());
  EXPECT_FALSE(load->failed()) << load->error();
  ASSERT_GE(progress.size(), 2u) << "over more than one frame";
  // With less_equal, a value equal to the one before it counts as out of order, so 0.5, 0.5 fails
  // here where plain is_sorted would accept it.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end(), std::less_equal<>())) << "strictly rising";
  EXPECT_LT(progress[progress.size() - 2], 1.0f);
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(world.activeScene().name(), "good");
  EXPECT_NE(GameObject::find("Player"), nullptr);
  EXPECT_EQ(GameObject::find("Boss"), nullptr);
}

// --- malformed files -------------------------------------------------------------

struct BadFile {
  // Names the file without its extension and also becomes part of the test's name, so it must keep
  // to letters, digits and underscores.
  const char* scene;
  std::vector<std::string> says;  // fragments the refusal must contain, after the file name
};

// googletest finds this overload by argument-dependent lookup and prints the parameter with it;
// without it a failure would show the struct's raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.scene; }

// A location is a path into the JSON with indices from 0: /objects/0/components/1/type is the type
// of the first object's second component. Where a template is at fault, the fragments lead from
// the scene's own reference inwards to the template file. The oversized whole numbers would look
// harmless if cut to 32 bits: 4294967296 would become 0 and 4294967297 would become 1.
const BadFile kBadFiles[] = {
    {"bad_syntax", {": line 4, column 5: not valid JSON: ", "syntax error"}},
    {"bad_component_type", {": /objects/0/components/1/type: unknown component type \"Teleporter\""}},
    {"bad_field", {": /objects/0/components/0/sped: Probe has no field \"sped\""}},
    {"bad_field_type", {": /objects/0/components/0/speed: expected a number, got a string"}},
    {"bad_member", {": /objects/0/colour: unknown member \"colour\""}},
    {"bad_position", {": /objects/1/position: expected an array of 3 numbers, got an array of 2"}},
    {"bad_missing_name", {": /objects/1: an object needs a \"name\" string"}},
    {"bad_reference", {": /objects/0/components/0/target: no object at path \"Early/Ghost\""}},
    {"bad_component_reference", {": /objects/0/components/0/peer: object \"Plain\" has no Probe"}},
    {"bad_missing_template",
     {": /objects/1/template: template \"Wardrobe\" cannot be used: ", "Wardrobe.json: cannot be read"}},
    {"bad_broken_template",
     {": /objects/1/template: template \"Broken\" cannot be used: ",
      "templates/Broken.json: /components/0/count: expected a whole number"}},
    {"bad_nesting_template",
     {": /objects/1/template: template \"Matryoshka\" cannot be used: ",
      "Matryoshka.json: /children/0/template: template \"Matryoshka\" contains itself"}},
    {"bad_cycle_template",
     {": /objects/1/template: template \"Chicken\" cannot be used: ", "Egg.json: /children/0/template: ",
      "template \"Egg\" contains itself"}},
    // whole numbers that do not fit their field are refused, not cut down
    {"bad_layer_too_large",
     {": /objects/0/layer: expected a whole number from -2147483648 to 2147483647, got 4294967296"}},
    {"bad_count_too_large",
     {": /objects/0/components/0/count: expected a whole number from -2147483648 to 2147483647, got 4294967297"}},
    {"bad_speed_beyond_float", {": /objects/0/components/0/speed: expected a number within a float's range"}},
    // names written in scene data resolve when the file is read
    {"bad_binding_operation", {": /objects/1/components/0/onElapsed/1/operation: Probe has no operation \"Pnig\""}},
    {"bad_binding_component",
     {": /objects/1/components/0/onElapsed/0/component: object \"Early\" has no component \"Probe2\""}},
    {"bad_binding_target", {": /objects/0/components/0/onElapsed/0/target: a click binding needs a target object"}},
    {"bad_clip_reference", {": /objects/0/components/0/clips/1: clip \"riase\" cannot be used: ", "riase.json"}},
    {"bad_graph_reference",
     {": /objects/0/components/0/graph: animator graph \"bad_graph_syntax\" cannot be used: ", "not valid JSON"}},
};

enum class Mode { Now, Async };

class MalformedScene : public Loader, public testing::WithParamInterface<std::tuple<BadFile, Mode>> {
 protected:
  const BadFile& bad() const { return std::get<0>(GetParam()); }

  // The refusal, by the mode under test; empty if the load went through.
  std::string attemptLoad() {
    if (std::get<1>(GetParam()) == Mode::Now) return world.loadSceneNow(bad().scene).value_or("");
    auto load = world.loadSceneAsync(bad().scene);
    // An asynchronous refusal is reported through the load's handle as frames pass, so the world
    // has to be stepped. Those frames also run the arena's probes, and their records are expected.
    for (int frame = 0; frame < 10 && !load->isDone(); ++frame) step();
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    return load->error();
  }

  // Every record since the fixture began came from the arena's own probes.
  static void expectOnlyArenaRecords() {
    // The journal holds what was recorded since the last take(). A probe of the refused scene that
    // woke would show up here under another label.
    for (const auto& e : test::journal())
      EXPECT_TRUE(e.starts_with("boss:") || e.starts_with("grunt:")) << e << " ran on a half-built object";
  }
};

TEST_P(MalformedScene, IsRefusedWithFilePathAndReasonAndChangesNothing) {
  ASSERT_EQ(world.loadSceneNow("arena"), std::nullopt);
  // Runs the arena's first frame, so that Start is over before the exact comparison at the end.
  step();
  const Ref<GameObject> boss = GameObject::find("Boss");
  // Plain addresses, to prove later that the roots are the same objects and not equal copies
  // rebuilt after the refusal.
  const std::vector<GameObject*> rootsBefore = {world.activeScene().roots()[0].get(),
                                                 world.activeScene().roots()[1].get()};
  take();
  // Drops earlier log text, so the message found below must come from this load.
  engine::log::clearCaptured();

  const std::string error = attemptLoad();
  ASSERT_FALSE(error.empty()) << "the load went through";
  EXPECT_TRUE(error.starts_with(sceneFile(bad().scene))) << error;
  // The fragments are searched for one by one, so their order is not checked.
  for (const auto& fragment : bad().says) EXPECT_NE(error.find(fragment), std::string::npos) << error;
  EXPECT_NE(engine::log::captured().find("[error] scene \"" + std::string(bad().scene) + "\" refused: " + error),
            std::string::npos)
      << engine::log::captured();

  EXPECT_EQ(world.activeScene().name(), "arena");
  // A half-built scene left in the world would appear as a third entry.
  EXPECT_EQ(world.scenes().size(), 2u);
  ASSERT_EQ(world.activeScene().roots().size(), 2u);
  EXPECT_EQ(world.activeScene().roots()[0].get(), rootsBefore[0]);
  EXPECT_EQ(world.activeScene().roots()[1].get(), rootsBefore[1]);
  EXPECT_TRUE(world.persistentScene().roots().empty());
  EXPECT_TRUE(boss);
  expectOnlyArenaRecords();
  for (const auto& hook : of("boss")) EXPECT_NE(hook, "OnDisable") << "the arena was never unloaded";

  take();
  step(1, 0.02);
  // The list is exact: an Awake, OnEnable or Start here would mean that the arena had been woken
  // again.
  EXPECT_EQ(of("boss"), (Calls{"FixedUpdate", "Update", "LateUpdate", "OnGUI"}));
  expectOnlyArenaRecords();
}

// Makes names such as bad_syntax_now and bad_syntax_async; the suffix keeps the two modes of one
// file apart, as test names must be unique.
std::string caseName(const testing::TestParamInfo<std::tuple<BadFile, Mode>>& info) {
  return std::string(std::get<0>(info.param).scene) + (std::get<1>(info.param) == Mode::Now ? "_now" : "_async");
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedScene,
                         testing::Combine(testing::ValuesIn(kBadFiles), testing::Values(Mode::Now, Mode::Async)),
                         caseName);

TEST_F(Loader, RefusesASceneNameThatIsNotAPlainFileName) {
  // From the scenes folder this path leads back to good.json, a file that exists, so the refusal
  // is about the form of the name.
  const auto error = world.loadSceneNow("../scenes/good");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("is not a plain name"), std::string::npos) << *error;
  EXPECT_EQ(world.activeScene().name(), "Untitled");
}

}  // namespace

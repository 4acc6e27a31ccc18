// Finding objects across scenes, template copies, and what survives a load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "support/world_fixture.h"

namespace {

using engine::GameObject;
using engine::LoadMode;
using engine::Ref;
using engine::Vec3;
using test::Probe;
using Calls = std::vector<std::string>;

// Keeps its object across scene loads from its Awake, as the game's
// single-instance components do.
class KeepAcrossLoads : public engine::Component {
  ENGINE_COMPONENT(KeepAcrossLoads, engine::Component)
  void Awake() override { engine::World::current()->dontDestroyOnLoad(gameObject()); }
};
ENGINE_REFLECT(KeepAcrossLoads) {}

// A loading screen: starts loading the next scene as soon as it wakes.
class LoadsNext : public engine::Component {
  ENGINE_COMPONENT(LoadsNext, engine::Component)
  std::string scene;
  std::shared_ptr<engine::AsyncSceneLoad> load;
  // The scene field must already hold its value from the file here, so this relies on fields being
  // set before Awake runs.
  void Awake() override { load = engine::World::current()->loadSceneAsync(scene); }
};
ENGINE_REFLECT(LoadsNext) { r.field("scene", &LoadsNext::scene); }

// Loads the next scene at once from its Awake.
class LoadsNow : public engine::Component {
  ENGINE_COMPONENT(LoadsNow, engine::Component)
  std::string scene;
  // This runs while the current scene is still being woken, so the load is put off to the end of
  // the frame instead of replacing the scene at once.
  void Awake() override { engine::World::current()->loadSceneNow(scene); }
};
ENGINE_REFLECT(LoadsNow) { r.field("scene", &LoadsNow::scene); }

class Scenes : public test::WorldTest {
 protected:
  Scenes() {
    engine::ComponentRegistry::global().add<KeepAcrossLoads>();
    engine::ComponentRegistry::global().add<LoadsNext>();
    engine::ComponentRegistry::global().add<LoadsNow>();
  }

  // Returns void because ASSERT_EQ can be used only in such a function. Single replaces the loaded
  // scene, Additive keeps it.
  void load(std::string_view name, LoadMode mode = LoadMode::Single) {
    ASSERT_EQ(world.loadSceneNow(name, mode), std::nullopt);
  }
  engine::TemplateRef crate() {
    std::string error;
    auto t = world.templates().get("Crate", error);
    EXPECT_TRUE(t) << error;
    return t;
  }
};

TEST_F(Scenes, FindSearchesActiveObjectsOfEveryLoadedSceneAndThePersistentOne) {
  load("arena");
  GameObject& radio = world.createObject("Radio");
  world.dontDestroyOnLoad(radio);
  EXPECT_EQ(radio.scene(), &world.persistentScene());
  // Additive, so arena stays loaded and the lookups below have three places to search: arena, camp
  // and the persistent scene.
  load("camp", LoadMode::Additive);

  ASSERT_NE(GameObject::find("Boss"), nullptr);
  EXPECT_EQ(GameObject::find("Boss")->scene(), world.findScene("arena"));
  // A bare name matches below the roots too: Grunt is the second child of Pack.
  EXPECT_EQ(GameObject::find("Grunt"), &GameObject::find("Pack")->transform().child(1).gameObject());
  EXPECT_EQ(GameObject::find("Camp")->scene(), world.findScene("camp"));
  EXPECT_EQ(GameObject::find("Radio"), &radio);
  EXPECT_EQ(GameObject::find("Hidden"), nullptr) << "inactive objects are not found";
  EXPECT_EQ(GameObject::find("Pack/Hidden"), nullptr);
  EXPECT_NE(world.findScene("arena")->findPath("Pack/Hidden"), nullptr) << "but a path from the scene reaches them";
  EXPECT_EQ(GameObject::find("Nobody"), nullptr);
}

TEST_F(Scenes, TagsFindActiveObjectsOnly) {
  load("arena");
  GameObject& scout = world.createObject("Scout");
  scout.setTag("Enemy");
  world.dontDestroyOnLoad(scout);

  EXPECT_EQ(GameObject::findWithTag("Enemy"), GameObject::find("Boss"));
  // The order is part of the expectation: the two from arena first, then the scout from the
  // persistent scene. Boss being in front agrees with the single result of findWithTag above.
  EXPECT_EQ(GameObject::findGameObjectsWithTag("Enemy"),
            (std::vector<GameObject*>{GameObject::find("Boss"), GameObject::find("Grunt"), &scout}));
  EXPECT_TRUE(scout.compareTag("Enemy"));
  EXPECT_TRUE(GameObject::find("Pack")->compareTag(engine::kUntagged));
  EXPECT_EQ(GameObject::findWithTag("Nope"), nullptr);
}

TEST_F(Scenes, ACopyOfATemplateIsNamedCloneAndWakesAtOnce) {
  GameObject& loose = world.instantiate(*crate(), {1, 2, 3}, engine::quatFromEuler({0, 90, 0}));
  GameObject& parent = world.createObject("Shelf");
  // The shelf is moved off the origin to tell world space from local: (4, 5, 6) taken as local
  // would put the copy at (4, 10, 6).
  parent.transform().setPosition({0, 5, 0});
  GameObject& shelved = world.instantiate(*crate(), {4, 5, 6}, engine::Quat(1, 0, 0, 0), &parent.transform());

  EXPECT_EQ(loose.name(), "Crate(Clone)");
  EXPECT_EQ(loose.tag(), "Loot");
  // Both copies have the same name; the bare name gives the one at the root, and the path picks
  // the one on the shelf.
  EXPECT_EQ(GameObject::find("Crate(Clone)"), &loose);
  EXPECT_EQ(GameObject::find("Shelf/Crate(Clone)"), &shelved);
  EXPECT_EQ(take(), (Calls{"crate:Awake", "crate:OnEnable", "crate:Awake", "crate:OnEnable"}));
  EXPECT_TRUE(glm::all(glm::equal(loose.transform().position(), Vec3(1, 2, 3))));
  EXPECT_EQ(shelved.parent(), &parent);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(shelved.transform().position(), Vec3(4, 5, 6), 1e-5f)))
      << "the position of a copy given a parent is in world space";

  // Each copy's references point into that copy.
  EXPECT_EQ(loose.getComponent<Probe>()->target.get(), &loose.transform().find("Lid")->gameObject());
  EXPECT_EQ(shelved.getComponent<Probe>()->target.get(), &shelved.transform().find("Lid")->gameObject());
}

TEST_F(Scenes, ObjectsKeptAcrossLoadsSurviveWhileTheOthersAreDestroyed) {
  load("arena");
  Ref<GameObject> boss = GameObject::find("Boss");
  Ref<GameObject> grunt = GameObject::find("Grunt");
  world.dontDestroyOnLoad(*boss);
  world.dontDestroyOnLoad(*grunt);
  EXPECT_NE(engine::log::captured().find("keeping its root \"Pack\""), std::string::npos) << engine::log::captured();
  EXPECT_EQ(GameObject::find("Pack")->scene(), &world.persistentScene()) << "a child keeps its whole root";
  take();

  load("camp");
  EXPECT_EQ(take(), (Calls{"camp:Awake", "camp:OnEnable"})) << "nothing kept was disabled or destroyed";
  EXPECT_TRUE(boss);
  EXPECT_TRUE(grunt);
  EXPECT_EQ(world.activeScene().name(), "camp");
  EXPECT_EQ(world.findScene("arena"), nullptr);
  EXPECT_EQ(GameObject::find("Boss"), boss.get());
}

TEST_F(Scenes, ALoadGivesEveryObjectOfTheOldSceneOnDisableAndOnDestroy) {
  load("arena");
  take();
  load("camp");
  // The old scene is taken down one object at a time, OnDisable then OnDestroy, and is finished
  // before the new scene's first Awake.
  EXPECT_EQ(take(), (Calls{"grunt:OnDisable", "grunt:OnDestroy", "boss:OnDisable", "boss:OnDestroy",
                           "camp:Awake", "camp:OnEnable"}))
      << "Hidden never woke, so it gets no OnDestroy";
}

TEST_F(Scenes, ARequestedLoadTakesEffectAtTheEndOfTheFrame) {
  load("arena");
  // Gets Start out of the way, so the boss's list below holds one ordinary frame followed by its
  // destruction.
  step();
  take();
  world.loadScene("camp");
  EXPECT_NE(GameObject::find("Boss"), nullptr);
  step(1, 0.02);
  // of() reads the journal without emptying it, so the take() below still returns the whole frame.
  EXPECT_EQ(of("boss"), (Calls{"FixedUpdate", "Update", "LateUpdate", "OnGUI", "OnDisable", "OnDestroy"}))
      << "the old scene still runs its last frame";
  const Calls calls = take();
  ASSERT_GE(calls.size(), 2u);
  // The new scene wakes as the last act of the frame and gets no Start in it.
  EXPECT_EQ(Calls(calls.end() - 2, calls.end()), (Calls{"camp:Awake", "camp:OnEnable"}));
  EXPECT_EQ(GameObject::find("Boss"), nullptr);
  EXPECT_NE(GameObject::find("Camp"), nullptr);
}

TEST_F(Scenes, AnObjectThatKeepsItselfInAwakeDoesNotHideTheNextOne) {
  // The keeper's Awake moves it to the persistent scene while the load is still waking objects. If
  // the walk stepped through the shrinking list of roots by position, the next object would slide
  // into the keeper's place and be skipped.
  load("keeper");
  EXPECT_EQ(take(), (Calls{"keeper:Awake", "keeper:OnEnable", "next:Awake", "next:OnEnable"}));
  GameObject* keeper = GameObject::find("Keeper");
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(keeper->scene(), &world.persistentScene());

  load("camp");
  EXPECT_EQ(take(), (Calls{"next:OnDisable", "next:OnDestroy", "camp:Awake", "camp:OnEnable"}));
  EXPECT_EQ(GameObject::find("Keeper"), keeper);
}

TEST_F(Scenes, ASceneLoadedAsynchronouslyCanStartTheNextLoadFromAwake) {
  auto first = world.loadSceneAsync("loading");
  // Two loads run one after the other here, hence a wider bound than for a single one; it also
  // ends the loop if the second scene never arrives.
  for (int frame = 0; frame < 20 && world.activeScene().name() != "camp"; ++frame) step();
  EXPECT_TRUE(first->isDone());
  EXPECT_FALSE(first->failed()) << first->error();
  EXPECT_EQ(world.activeScene().name(), "camp");
  // LoadsNext is no probe and writes nothing to the journal, so the two records of the final scene
  // stand alone.
  EXPECT_EQ(take(), (Calls{"camp:Awake", "camp:OnEnable"}));
}

TEST_F(Scenes, ASceneLoadedFromAnAwakeTakesOverAtTheEndOfTheFrame) {
  load("chain");
  EXPECT_EQ(world.activeScene().name(), "chain") << "the scene being woken is not pulled away under its hooks";
  EXPECT_EQ(take(), (Calls{"chain:Awake", "chain:OnEnable"}));
  step(1, 0.02);
  EXPECT_EQ(world.activeScene().name(), "camp");
  const Calls calls = take();
  ASSERT_GE(calls.size(), 4u);
  // Reading from the end passes over chain's ordinary frame hooks and leaves the handover: the old
  // scene goes first, then the new one wakes.
  EXPECT_EQ(Calls(calls.end() - 4, calls.end()),
            (Calls{"chain:OnDisable", "chain:OnDestroy", "camp:Awake", "camp:OnEnable"}));
}

}  // namespace

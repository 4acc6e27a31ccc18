// Baking: what counts as ground, obstacle or neither; the settings of a
// NavMeshSurface; the kept mesh files (fresh, missing, stale, damaged); the
// mesh following scene loads.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "nav_fixture.h"
#include "platform/scene/scene.h"

namespace navtest {
namespace {

namespace fs = std::filesystem;
using engine::NavMeshSurface;
using engine::Quat;

// --- what the bake makes of the colliders ------------------------------------------

struct BoxCase {
  const char* what;
  Vec3 size;
  // Turning about the y axis leaves the height as it is, so the probe above the top fits turned
  // boxes as well as straight ones.
  float yawDegrees;
  // The expected outcome, compared with whether the probe above the box finds any mesh.
  bool topWalkable;
};

class BoxTops : public NavTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(BoxTops, onlyBoxesNoHigherThanAClimbHaveWalkableTops) {
  ground();
  const BoxCase c = GetParam();
  // Centred at half its height, the box stands on the ground at y = 0: the Truck, 3 high, is
  // centred at 1.5 and its top is at 3.
  box(c.what, {0, c.size.y / 2, 0}, c.size).transform().setEulerAngles({0, c.yawDegrees, 0});
  bake();
  // The probe starts 0.05 above the top and reaches 0.3, too short to find the ground instead:
  // 2.05 down for the Crate, 0.35 down for the Kerb.
  const auto top = nav().samplePosition({0, c.size.y + 0.05f, 0}, 0.3f);
  EXPECT_EQ(top.has_value(), c.topWalkable);
  if (top) {
    // The tolerance allows for a mesh that lies a little off the collider. For the Kerb it accepts
    // y from 0.05 to 0.55, which still rules out the ground at 0.
    EXPECT_NEAR(top->y, c.size.y, 0.25f);
  }
  // The ground around it stays walkable either way.
  const auto beside = nav().samplePosition({4, 0, 0}, 0.3f);
  ASSERT_TRUE(beside);
  EXPECT_NEAR(beside->y, 0.0f, 0.25f);
}

// The lambda names each instance after `what`, which also names the box object. gtest wants these
// names unique and without spaces, hence "TurnedCrate" in one word.
INSTANTIATE_TEST_SUITE_P(Boxes, BoxTops,
                         testing::Values(BoxCase{"Crate", {2, 2, 2}, 0, false},
                                         BoxCase{"TurnedCrate", {2, 2, 2}, 45, false},
                                         BoxCase{"Truck", {6, 3, 3}, 0, false},
                                         BoxCase{"Kerb", {3, 0.3f, 3}, 0, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// The search range of 0.05 is kept small so that a probe cannot find mesh farther out. The crate's
// side is at x = 1 and the mesh begins near 1.3, so a range of 0.3 would succeed even from 1.1.
TEST_F(NavTest, anObstacleKeepsTheAgentRadiusAroundItsFootprint) {
  ground();
  box("Crate", {0, 1, 0}, {2, 2, 2});
  bake();
  // 0.1 from its side is within the default radius (0.3); 0.6 is not.
  EXPECT_FALSE(nav().samplePosition({1.1f, 0, 0}, 0.05f));
  EXPECT_TRUE(nav().samplePosition({1.6f, 0, 0}, 0.05f));
}

// Each box stands on the ground and is left out for a reason of its own. Had one been baked, it
// would leave a hole around its centre, where the loop at the end probes.
TEST_F(NavTest, movingTriggerAgentAndLeftOutCollidersAreNotBaked) {
  ground();
  box("Barrel", {-5, 1, 0}, {2, 2, 2}).addComponent<engine::Rigidbody>();
  box("Zone", {0, 1, 0}, {2, 2, 2}).getComponent<engine::BoxCollider>()->isTrigger = true;
  engine::GameObject& zombie = box("Zombie", {5, 1, 0}, {2, 2, 2});
  zombie.addComponent<NavMeshAgent>();
  // A rig moved by code: left out with everything under it.
  engine::GameObject& rig = box("Player", {0, 1, 5}, {2, 2, 2});
  // The Arm below carries no modifier itself. Only its parent excludes it, so the two must be
  // linked before the bake.
  rig.addComponent<engine::NavMeshModifier>();
  box("Arm", {0, 1, -5}, {2, 2, 2}).transform().setParent(&rig.transform(), true);
  bake();
  for (const Vec3 at : {Vec3(-5, 0, 0), Vec3(0, 0, 0), Vec3(5, 0, 0), Vec3(0, 0, 5), Vec3(0, 0, -5)}) {
    const auto p = nav().samplePosition(at, 0.1f);
    ASSERT_TRUE(p) << at.x;
    // A height near 0 means the ground was found under the box; the box's own top would be at y =
    // 2.
    EXPECT_NEAR(p->y, 0.0f, 0.25f);
  }
}

// The counterpart of the Barrel above: the same kind of body, but kinematic, so it cuts a hole in
// the mesh.
TEST_F(NavTest, aKinematicBodyCountsAsStatic) {
  ground();
  box("Door", {0, 1, 0}, {2, 2, 2}).addComponent<engine::Rigidbody>().isKinematic = true;
  bake();
  // The door's sides are 1 away from this point, so a range of 0.3 cannot reach the mesh around
  // it.
  EXPECT_FALSE(nav().samplePosition({0, 0, 0}, 0.3f));
}

TEST_F(NavTest, theSurfaceSettingsOfTheSceneAreUsed) {
  ground();
  box("Crate", {0, 1, 0}, {2, 2, 2});
  bake();
  EXPECT_TRUE(nav().samplePosition({1.8f, 0, 0}, 0.05f));
  // The new radius has no effect on the mesh already baked, so a second bake has to follow.
  world.activeScene().roots().front()->addComponent<NavMeshSurface>().agentRadius = 1.0f;
  bake();
  EXPECT_FALSE(nav().samplePosition({1.8f, 0, 0}, 0.05f)) << "0.8 from the crate, inside a radius of 1";
  // This point is 2 from the crate's side, clear of the wider margin. It shows that the mesh was
  // trimmed and not lost altogether.
  EXPECT_TRUE(nav().samplePosition({3.0f, 0, 0}, 0.05f));
}

// --- mesh files --------------------------------------------------------------------

// A world over a temporary copy of the test scenes, so mesh files can be
// written and spoiled.
class MeshFiles : public testing::Test {
 protected:
  MeshFiles() {
    // The process id keeps parallel test runs apart and the counter keeps fixtures within one
    // process apart, so no test meets mesh files another has written or spoiled.
    static std::atomic<int> counter{0};
    assets = fs::temp_directory_path() / ("grimfield-nav-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(assets / "scenes");
    for (const char* scene : {"nav_arena.json", "nav_empty.json"})
      fs::copy_file(fs::path(GRIMFIELD_TEST_DATA) / "assets" / "scenes" / scene, assets / "scenes" / scene);
    // The registry is global while this constructor runs for each test, so the same types are
    // added again when several tests share a process.
    auto& registry = engine::ComponentRegistry::global();
    registry.add<engine::BoxCollider>();
    registry.add<engine::CapsuleCollider>();
    registry.add<engine::SphereCollider>();
    registry.add<engine::Rigidbody>();
    registry.add<NavMeshAgent>();
    registry.add<NavMeshSurface>();
  }
  ~MeshFiles() override {
    // With an error code, remove_all reports a failure instead of throwing. An exception leaving a
    // destructor would end the whole test run.
    std::error_code ec;
    fs::remove_all(assets, ec);
  }

  // Holds plain values, because the world they were read from is gone when loadArena returns.
  struct Loaded {
    NavWorld::MeshSource source;
    std::string log;
  };
  // Loads nav_arena in a world of its own; with `serviceFirst` the service
  // exists before the load, else the scene's agent makes it.
  Loaded loadArena(bool serviceFirst = true) {
    // Cleared first, so that the returned log holds nothing from earlier loads or from saveArena.
    engine::log::clearCaptured();
    engine::World w{engine::WorldOptions{assets}};
    if (serviceFirst) w.service<NavWorld>();
    EXPECT_EQ(w.loadSceneNow("nav_arena"), std::nullopt);
    // The pointer may be null, so a load that made no service shows up as a failure here.
    NavWorld* nav = w.findService<NavWorld>();
    EXPECT_TRUE(nav && nav->hasMesh());
    // EXPECT does not stop the function, so a null service has to be handled once more. ASSERT is
    // no option in a function that returns a value.
    return {nav ? nav->meshSource() : NavWorld::MeshSource::None, engine::log::captured()};
  }
  // Uses a world of its own that ends with the call, so that only the file is left for the next
  // load to find.
  void saveArena() {
    engine::World w{engine::WorldOptions{assets}};
    ASSERT_EQ(w.loadSceneNow("nav_arena"), std::nullopt);
    ASSERT_EQ(w.service<NavWorld>().saveMeshFile(*w.findScene("nav_arena")), std::nullopt);
  }
  fs::path meshFile() const { return assets / "navmesh" / "nav_arena.nav"; }
  // Replaces the first match only, and `from` must match the file's text to the letter, spaces
  // included. The ASSERT reports a scene that no longer contains it, where an edit without effect
  // would mislead the test.
  void editArena(const std::string& from, const std::string& to) {
    const fs::path file = assets / "scenes" / "nav_arena.json";
    std::stringstream text;
    // The temporary stream is closed at the end of this statement, before the same file is opened
    // for writing.
    text << std::ifstream(file).rdbuf();
    std::string json = text.str();
    ASSERT_NE(json.find(from), std::string::npos);
    json.replace(json.find(from), from.size(), to);
    std::ofstream(file) << json;
  }

  fs::path assets;
};

TEST_F(MeshFiles, aMissingMeshIsBakedAtLoadWithAWarningNamingTheSceneAndTheTool) {
  for (bool serviceFirst : {true, false}) {
    const Loaded first = loadArena(serviceFirst);
    EXPECT_EQ(first.source, NavWorld::MeshSource::Baked);
    EXPECT_NE(first.log.find("\"nav_arena\""), std::string::npos) << first.log;
    EXPECT_NE(first.log.find("is missing"), std::string::npos) << first.log;
    EXPECT_NE(first.log.find("grimfield_navbake nav_arena"), std::string::npos) << first.log;
  }
  // For the same reason the second round of the loop finds the mesh missing again.
  EXPECT_FALSE(fs::exists(meshFile())) << "a bake at load writes no file";
}

TEST_F(MeshFiles, aSavedMeshIsLoadedWithoutBakingWhetherTheServiceCameFirstOrNot) {
  saveArena();
  ASSERT_TRUE(fs::exists(meshFile()));
  for (bool serviceFirst : {true, false}) {
    const Loaded next = loadArena(serviceFirst);
    EXPECT_EQ(next.source, NavWorld::MeshSource::File);
    // The source alone would not reveal a needless warning, so the log is checked too.
    EXPECT_EQ(next.log.find("navigation mesh of scene"), std::string::npos) << next.log;
  }
}

TEST_F(MeshFiles, aMeshBakedFromOtherGeometryOrSettingsIsStaleAndBakedAgain) {
  struct Edit {
    const char* from;
    const char* to;
  };
  for (const Edit edit : {Edit{"\"position\": [0, 1, 0]", "\"position\": [2, 1, 0]"},
                          Edit{"\"agentRadius\": 0.3", "\"agentRadius\": 0.5"}}) {
    // Saved from the unedited scene in each round, so the edit that follows is the only difference
    // between file and scene.
    saveArena();
    editArena(edit.from, edit.to);
    const Loaded stale = loadArena();
    EXPECT_EQ(stale.source, NavWorld::MeshSource::Baked) << edit.to;
    EXPECT_NE(stale.log.find("is stale"), std::string::npos) << stale.log;
    // Undoes the edit for the next round. This works only while `to` does not occur earlier in the
    // scene than the edited place, since the first match is replaced.
    editArena(edit.to, edit.from);
  }
}

TEST_F(MeshFiles, aDamagedMeshFileIsBakedAgainWithTheReason) {
  struct Damage {
    const char* what;
    // Changes the bytes of a good file in place and may also change their number.
    std::function<void(std::string&)> spoil;
    const char* reason;
  };
  // The scrambled case overwrites twenty bytes counted from the end, so the saved file must be
  // longer than 200 bytes. An XOR with a mask other than zero changes the byte whatever it held,
  // so the last case cannot leave the file intact.
  const Damage damages[] = {
      {"not ours", [](std::string& b) { b = "hello, this is not a mesh at all"; }, "is not a navigation mesh file"},
      {"cut short", [](std::string& b) { b.resize(b.size() / 2); }, "truncated"},
      {"other version", [](std::string& b) { b[4] = 9; }, "format version 9"},
      {"scrambled tile", [](std::string& b) { std::fill(b.end() - 200, b.end() - 180, 'x'); }, "is damaged"},
      // Detour reads polygon data unchecked: one changed byte behind an
      // intact header would reach the crowd.
      {"one byte of the polygons", [](std::string& b) { b[b.size() / 2] ^= 0x5a; }, "is damaged"},
  };
  for (const Damage& d : damages) {
    // A fresh file for each case, so that damage does not add up and each reason belongs to its
    // own case.
    saveArena();
    std::stringstream text;
    text << std::ifstream(meshFile(), std::ios::binary).rdbuf();
    std::string bytes = text.str();
    d.spoil(bytes);
    // The stream is a temporary: it is flushed and closed at the end of the statement, before the
    // load reads the file.
    std::ofstream(meshFile(), std::ios::binary | std::ios::trunc) << bytes;
    const Loaded loaded = loadArena();
    EXPECT_EQ(loaded.source, NavWorld::MeshSource::Baked) << d.what;
    EXPECT_NE(loaded.log.find(d.reason), std::string::npos) << d.what << ": " << loaded.log;
  }
}

TEST_F(MeshFiles, theMeshGoesWithItsSceneAndStaysOverAScenesWithoutColliders) {
  engine::World w{engine::WorldOptions{assets}};
  NavWorld& nav = w.service<NavWorld>();
  ASSERT_EQ(w.loadSceneNow("nav_arena"), std::nullopt);
  ASSERT_TRUE(nav.hasMesh());
  EXPECT_EQ(nav.stats().agents, 1);
  // The added scene brings no colliders, so it gives no cause to replace or drop the arena's mesh.
  ASSERT_EQ(w.loadSceneNow("nav_empty", engine::LoadMode::Additive), std::nullopt);
  EXPECT_TRUE(nav.hasMesh());
  // Loaded without Additive, it replaces the scenes before it, and the arena's mesh and agent go
  // with them.
  ASSERT_EQ(w.loadSceneNow("nav_empty"), std::nullopt);
  EXPECT_FALSE(nav.hasMesh());
  EXPECT_EQ(nav.stats().agents, 0);
}

TEST_F(MeshFiles, anAgentOfALoadedSceneWalksRoundTheWallToItsStoppingDistance) {
  engine::World w{engine::WorldOptions{assets}};
  ASSERT_EQ(w.loadSceneNow("nav_arena"), std::nullopt);
  auto* walker = w.findScene("nav_arena")->findPath("Walker")->getComponent<NavMeshAgent>();
  ASSERT_TRUE(walker->setDestination({6, 0, 0}));
  // 900 steps of 1/60 s make 15 seconds. The loop does not end on arrival, so the check below also
  // needs the walker to stay where it stopped.
  for (int i = 0; i < 60 * 15; ++i) w.step(1.0 / 60);
  // Anything from 0.3 to 0.7 passes: the agent must stop short of the target, not on it.
  EXPECT_NEAR(flatDistance(walker->transform().position(), {6, 0, 0}), 0.5f, 0.2f);
}

}  // namespace
}  // namespace navtest

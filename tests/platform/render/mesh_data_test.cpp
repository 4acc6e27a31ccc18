// Meshes before upload: the built-in shapes' winding, and mesh files read
// or refused.

#include "platform/render/mesh_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using engine::render::builtInMesh;
using engine::render::MeshData;
using engine::render::readMeshFile;

// Every triangle must face away from the shape's centre, or culling hides
// its outside.
TEST(MeshData, BuiltInShapesAreWoundOutward) {
  for (const char* name : {"cube", "sphere", "capsule", "plane", "quad"}) {
    SCOPED_TRACE(name);
    const auto mesh = builtInMesh(name);
    ASSERT_TRUE(mesh);
    ASSERT_FALSE(mesh->indices.empty());
    // The plane and the quad are flat and have no centre to face away from, so a point behind the
    // visible side stands in for it: below the plane, which faces up, and at positive z for the
    // quad, which faces negative z.
    const engine::Vec3 inside = std::string(name) == "plane" ? engine::Vec3(0, -1, 0)
                                : std::string(name) == "quad" ? engine::Vec3(0, 0, 1)
                                                              : engine::Vec3(0);
    int inward = 0;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
      const auto& a = mesh->vertices[mesh->indices[i]].position;
      const auto& b = mesh->vertices[mesh->indices[i + 1]].position;
      const auto& c = mesh->vertices[mesh->indices[i + 2]].position;
      // The direction of the cross product follows the order of the corners, so swapping two
      // indices of a triangle turns n around and makes the dot product below negative.
      const engine::Vec3 n = glm::cross(b - a, c - a);
      // A triangle with almost no area has a normal made of rounding error, and its sign would say
      // nothing about the winding.
      if (glm::dot(n, n) < 1e-12f) continue;  // the poles' slivers
      inward += glm::dot(n, (a + b + c) / 3.0f - inside) < 0;
    }
    EXPECT_EQ(inward, 0);
  }
  EXPECT_FALSE(builtInMesh("cone"));
}

// Gives a test one temporary mesh file, removed when the test ends. The process id in its name
// keeps test processes that run side by side from overwriting each other's file.
class MeshFileTest : public testing::Test {
 protected:
  std::filesystem::path write(const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is handed to the reader. Opening it again replaces the text of the case before.
    std::ofstream(file) << text;
    return file;
  }
  ~MeshFileTest() override { std::filesystem::remove(file); }
  std::filesystem::path file = std::filesystem::temp_directory_path() / ("mesh-test-" + std::to_string(::getpid()) + ".json");
};

TEST_F(MeshFileTest, ReadsPositionsNormalsColoursAndTriangles) {
  // The indices 0, 2, 1 match the normals under the winding rule above: the edges (0,1,0) and
  // (1,0,0) have the cross product (0,0,-1).
  const auto r = readMeshFile(write(R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,-1, 0,0,-1, 0,0,-1],
                                        "colors": [1,0,0, 0,1,0, 0,0,1], "indices": [0,2,1]})"));
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.mesh.vertices.size(), 3u);
  EXPECT_EQ(r.mesh.vertices[1].position, engine::Vec3(1, 0, 0));
  // The file gives three numbers per colour, and alpha is filled in as 1.
  EXPECT_EQ(r.mesh.vertices[2].color, engine::Vec4(0, 0, 1, 1));
  EXPECT_EQ(r.mesh.indices, (std::vector<std::uint32_t>{0, 2, 1}));
}

// Each text breaks one rule. With three positions the valid indices are 0 to 2, so the index 3 is
// refused as not "below 3".
TEST_F(MeshFileTest, RefusesBadFilesSayingWhatIsWrong) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"{", "not valid JSON"},
      {R"({"positions": [0,0,0]})", "needs \"positions\" and \"indices\""},
      {R"({"positions": [0,0], "indices": []})", "3 numbers per position"},
      {R"({"positions": [0,0,0], "normals": [0,1], "indices": []})", "\"normals\" must be an array of 3"},
      {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1]})", "three per triangle"},
      {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,3]})", "below 3"},
      {R"({"positions": [0,"x",0], "indices": []})", "not a number"},
  };
  for (const Case& c : cases) {
    const auto r = readMeshFile(write(c.text));
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.text << " gave: " << r.error;
    EXPECT_NE(r.error.find(file.string()), std::string::npos) << "names the file";
    EXPECT_TRUE(r.mesh.vertices.empty());
  }
  EXPECT_NE(readMeshFile(file.string() + ".missing").error.find("cannot be read"), std::string::npos);
}

TEST(MeshData, EveryMeshOfTheGameReads) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GRIMFIELD_ASSETS_DIR) / "meshes")) {
    const auto r = readMeshFile(entry.path());
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.mesh.indices.empty()) << entry.path();
    ++count;
  }
  // Without this the test would pass on an empty folder, having read nothing.
  EXPECT_GT(count, 0);
}

}  // namespace

#pragma once
// GPU copies of meshes and textures, loaded on first use and kept for the
// renderer's life. Engine internal.

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/gui_geometry.h"
#include "platform/render/mesh_data.h"
#include "platform/render/string_map.h"

namespace engine::render {

struct GpuMesh {
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  GLsizei indexCount = 0;
  float radius = 0;  // of the sphere around the origin that holds every vertex, scene units
};

// Per-instance data of the instanced mesh draws.
struct Instance {
  Mat4 model;
  Vec4 tint;
  Vec4 uvScale;  // xy used
};

class MeshCache {
 public:
  MeshCache(std::filesystem::path assetsDir, GLuint instanceBuffer);
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // A built-in shape or assets/meshes/<name>.json; one that cannot be read
  // warns once and draws as a cube.
  std::uint32_t find(const std::string& name);
  const GpuMesh& mesh(std::uint32_t index) const { return meshes_[index]; }
  // Replaces the instance buffer's contents (one upload per camera and frame).
  void uploadInstances(const std::vector<Instance>& instances) const;
  // Points the instance attributes of `mesh`'s vertex array at `firstInstance`.
  void bindInstances(const GpuMesh& mesh, std::size_t firstInstance) const;
  // A vertex array over `vertexBuffer` (MeshVertex rows) whose instance
  // attributes are constant: for geometry made each frame (lines).
  static GLuint makeLooseVertexArray(GLuint vertexBuffer);

 private:
  std::uint32_t upload(const MeshData& data);
  MeshData load(const std::string& name);

  std::filesystem::path assetsDir_;
  GLuint instanceBuffer_;
  std::vector<GpuMesh> meshes_;
  StringMap<std::uint32_t> byName_;
};

class TextureCache : public TextureSource {
 public:
  explicit TextureCache(std::filesystem::path assetsDir);
  ~TextureCache() override;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // An asset path ("sprites/fire.png"); empty gives white. One that cannot
  // be read warns once and gives white, so it draws as a tinted quad.
  // Textures under "textures/" repeat (they tile over meshes); others, the
  // sprites, stop at their edges.
  std::uint32_t texture(std::string_view path) override;
  std::uint32_t white() override { return white_; }
  // Makes `path` name a texture the renderer draws into (a camera's render
  // texture); the cache owns it from then on, as its own.
  void adopt(std::string_view path, GLuint texture);

 private:
  std::filesystem::path assetsDir_;
  GLuint white_ = 0;
  StringMap<GLuint> byPath_;
};

}  // namespace engine::render

#pragma once
// Meshes on the CPU side: the built-in shapes and the game's mesh files,
// before the renderer uploads them. Engine internal.
//
// Triangles are wound so that cross(b - a, c - a) points out of the
// surface, in the engine's own (left-handed) coordinates.
//
// Mesh files (assets/meshes/<name>.json), written by tools/art:
//   {"positions": [x, y, z, ...], "normals": [x, y, z, ...],
//    "colors": [r, g, b, ...] (optional, 0..1, multiplies the material),
//    "uvs": [u, v, ...] (optional), "indices": [i, ...]}
// Scene units; one normal, colour and UV per position.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine::render {

struct MeshVertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0, 0};
  Vec4 color{1, 1, 1, 1};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

// "cube" (1 unit, centred), "sphere" (diameter 1), "capsule" (2 tall, 1
// wide, along Y), "plane" (10 x 10 on XZ, facing up), "quad" (1 x 1 on XY,
// facing -Z); nullopt for any other name.
std::optional<MeshData> builtInMesh(std::string_view name);

struct MeshFileResult {
  MeshData mesh;
  std::string error;  // empty when the file was read
};
// Reads a mesh file; a missing file or bad data gives an error naming the
// file and what was wrong.
MeshFileResult readMeshFile(const std::filesystem::path& file);
// The same for a file's text, `name` naming it in messages.
MeshFileResult readMeshText(std::string_view text, std::string_view name);

}  // namespace engine::render

#pragma once
// Line renderers as triangles: each segment a ribbon turned toward the eye,
// its width and colour blended from the line's start to its end. GL-free.
// Engine internal.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/mesh_data.h"

namespace engine {
class LineRenderer;
}

namespace engine::render {

class LineGeometry {
 public:
  struct Draw {
    const LineRenderer* line;
    std::uint32_t first, count;  // vertices, three per triangle
  };

  // Replaces what was built; storage is reused. Lines with fewer than two
  // points, and segments seen end-on, give nothing.
  void build(std::span<LineRenderer* const> lines, const Vec3& eye);

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<Draw>& draws() const { return draws_; }

 private:
  void segment(const LineRenderer& line, const Vec3& a, const Vec3& b, float t0, float t1, const Vec3& eye);

  std::vector<MeshVertex> vertices_;
  std::vector<Draw> draws_;
};

}  // namespace engine::render

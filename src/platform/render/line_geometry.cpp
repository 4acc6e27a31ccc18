/*
 * Builds, for one eye position, the triangles of a set of lines. build walks each line's points in
 * world space and has segment append two triangles per stretch to the shared vertices_, then
 * records the range they take in draws_. A draw keeps a pointer to its line, so the line must
 * outlive its use.
 */
#include "platform/render/line_geometry.h"

#include "platform/render/renderer.h"
#include "platform/scene/transform.h"

namespace engine::render {

void LineGeometry::build(std::span<LineRenderer* const> lines, const Vec3& eye) {
  vertices_.clear();
  draws_.clear();
  for (const LineRenderer* line : lines) {
    const int n = line->positionCount();
    if (n < 2) continue;
    const Mat4 toWorld = line->useWorldSpace ? Mat4(1) : line->transform().localToWorldMatrix();
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    // The share along the line goes by point number, not length: three points give 0, 0.5 and 1
    // however far apart they are.
    const float last = static_cast<float>(n - 1);
    for (int i = 0; i + 1 < n; ++i) {
      const Vec3 a = Vec3(toWorld * Vec4(line->positions[static_cast<std::size_t>(i)], 1));
      const Vec3 b = Vec3(toWorld * Vec4(line->positions[static_cast<std::size_t>(i) + 1], 1));
      segment(*line, a, b, static_cast<float>(i) / last, static_cast<float>(i + 1) / last, eye);
    }
    const auto count = static_cast<std::uint32_t>(vertices_.size()) - first;
    if (count > 0) draws_.push_back({line, first, count});
  }
}

// t0 and t1: where the segment's ends lie along the whole line, 0..1.
void LineGeometry::segment(const LineRenderer& line, const Vec3& a, const Vec3& b, float t0, float t1, const Vec3& eye) {
  Vec3 side = glm::cross(b - a, eye - a);
  // Hardly any length means the segment points at the eye or has no extent, and normalizing would
  // divide by nearly zero.
  if (glm::dot(side, side) < 1e-12f) return;
  side = glm::normalize(side);
  const auto at = [&](const Vec3& p, float t, float s) {
    const float width = glm::mix(line.startWidth, line.endWidth, t);
    const Vec4 color = glm::mix(toVec4(line.startColor), toVec4(line.endColor), t);
    return MeshVertex{p + side * (width * 0.5f * s), {0, 1, 0}, {t, s * 0.5f + 0.5f}, color};
  };
  const MeshVertex v[4] = {at(a, t0, -1), at(a, t0, 1), at(b, t1, 1), at(b, t1, -1)};
  for (int k : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[k]);
}

}  // namespace engine::render

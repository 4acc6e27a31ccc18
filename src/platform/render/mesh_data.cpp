/*
 * Makes the meshes that need no file and reads others from JSON. builtInMesh picks a shape by name
 * and computes its vertices; readMeshFile loads a text and passes it to readMeshText, where
 * parseMesh checks and copies the arrays. Failure travels up as a non-empty message, which ends in
 * the result's error beside an empty mesh.
 */
#include "platform/render/mesh_data.h"

#include <cmath>
#include <numbers>

#include "platform/core/json_number.h"
#include "platform/core/json_parse.h"

namespace engine::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Two triangles over four corners given counter-clockwise as seen from outside (a, b, c, d).
void addQuad(MeshData& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal) {
  // Indices count from the vertices already there, so quads can be added one after another: the
  // second one starts at 4.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Vec3 corners[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) m.vertices.push_back({corners[i], normal, uvs[i]});
  // Wound so that the cross product points along `normal`.
  if (glm::dot(glm::cross(b - a, c - a), normal) >= 0)
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  else
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

MeshData cube() {
  MeshData m;
  // Each face gets four vertices of its own, 24 in all, since a shared corner could hold only one
  // of its three normals.
  for (int axisIndex = 0; axisIndex < 3; ++axisIndex)
    for (float side : {-1.0f, 1.0f}) {
      Vec3 n(0), u(0), v(0);
      n[axisIndex] = side;
      u[(axisIndex + 1) % 3] = 0.5f;
      v[(axisIndex + 2) % 3] = 0.5f;
      const Vec3 c = n * 0.5f;
      // u x v points along the positive axis, so on the negative sides these corners run the other
      // way and addQuad turns the triangles round.
      addQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  return m;
}

// A sphere of `radius` whose upper half is lifted by `stretch` and lower
// half lowered by it (a capsule when stretch > 0).
MeshData roundShape(float radius, float stretch) {
  constexpr int kRings = 12, kSegments = 18;
  MeshData m;
  for (int ring = 0; ring <= kRings; ++ring) {
    const float polar = kPi * static_cast<float>(ring) / kRings;
    // Segment 18 repeats the place of segment 0 with u = 1 instead of 0, so the texture does not
    // run backwards across the last strip. That makes 13 x 19 = 247 vertices.
    for (int seg = 0; seg <= kSegments; ++seg) {
      const float azimuth = 2 * kPi * static_cast<float>(seg) / kSegments;
      const Vec3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
      // With radius 0.5 and stretch 0.5 the poles land at y = 1 and y = -1, a capsule 2 high; the
      // normals stay those of the sphere.
      const float lift = n.y >= 0 ? stretch : -stretch;
      m.vertices.push_back({n * radius + Vec3(0, lift, 0), n,
                            {static_cast<float>(seg) / kSegments, 1 - static_cast<float>(ring) / kRings}});
    }
  }
  const int row = kSegments + 1;
  for (int ring = 0; ring < kRings; ++ring)
    for (int seg = 0; seg < kSegments; ++seg) {
      // a and b are neighbours on one ring, c and d lie below them on the next: segment 2 of ring
      // 1 gives 21, 22, 40 and 41.
      const auto a = static_cast<std::uint32_t>(ring * row + seg), b = a + 1;
      const auto c = static_cast<std::uint32_t>(a + row), d = c + 1;
      // Outward with cross(b - a, c - a): from the pole down, around by +azimuth.
      m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
    }
  return m;
}

MeshData plane() {
  MeshData m;
  // 10 x 10 units facing up, with the 0..1 uvs spread once over the whole.
  addQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
  return m;
}

MeshData quad() {
  MeshData m;
  addQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return m;
}

// An absent key is no error and leaves `out` empty. With `count` 0 only a multiple of `per` is
// required; otherwise the size must match exactly: 4 positions need 8 numbers of uvs.
std::string readFloats(const nlohmann::json& j, const char* key, std::size_t per, std::size_t count,
                       std::vector<float>& out) {
  if (!j.contains(key)) return {};
  const auto& a = j.at(key);
  if (!a.is_array() || (count && a.size() != per * count) || (!count && a.size() % per != 0))
    return std::string("\"") + key + "\" must be an array of " + std::to_string(per) + " numbers per position";
  out.reserve(a.size());
  for (const auto& v : a) {
    const std::optional<float> f = json_number::as<float>(v);
    if (!f) return std::string("\"") + key + "\" holds " + v.dump() + ", not " + json_number::expected<float>();
    out.push_back(*f);
  }
  return {};
}

std::string parseMesh(const nlohmann::json& j, MeshData& m) {
  if (!j.is_object() || !j.contains("positions") || !j.contains("indices")) return "needs \"positions\" and \"indices\"";
  std::vector<float> p, n, c, t;
  // Positions come first because their number sets the size the other arrays must have.
  if (auto e = readFloats(j, "positions", 3, 0, p); !e.empty()) return e;
  const std::size_t count = p.size() / 3;
  for (auto [key, per, out] : {std::tuple{"normals", 3u, &n}, {"colors", 3u, &c}, {"uvs", 2u, &t}})
    if (auto e = readFloats(j, key, per, count, *out); !e.empty()) return e;
  m.vertices.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    MeshVertex& v = m.vertices[i];
    v.position = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
    // An array left out keeps the MeshVertex defaults.
    if (!n.empty()) v.normal = {n[3 * i], n[3 * i + 1], n[3 * i + 2]};
    if (!c.empty()) v.color = {c[3 * i], c[3 * i + 1], c[3 * i + 2], 1};
    if (!t.empty()) v.uv = {t[2 * i], t[2 * i + 1]};
  }
  const auto& idx = j.at("indices");
  if (!idx.is_array() || idx.size() % 3 != 0) return "\"indices\" must be an array of three per triangle";
  for (const auto& i : idx) {
    // Each index must name an existing vertex: with 4 positions the highest is 3.
    const std::optional<std::uint32_t> index = json_number::as<std::uint32_t>(i);
    if (!index || *index >= count)
      return "\"indices\" holds " + i.dump() + ", not a position number below " + std::to_string(count);
    m.indices.push_back(*index);
  }
  return {};
}

}  // namespace

std::optional<MeshData> builtInMesh(std::string_view name) {
  if (name == "cube") return cube();
  if (name == "sphere") return roundShape(0.5f, 0);
  if (name == "capsule") return roundShape(0.5f, 0.5f);
  if (name == "plane") return plane();
  if (name == "quad") return quad();
  return std::nullopt;
}

MeshFileResult readMeshText(std::string_view text, std::string_view name) {
  MeshFileResult result;
  json_parse::Result parsed = json_parse::parse(text, name);
  if (!parsed.doc) {
    result.error = "mesh file " + parsed.error;
    return result;
  }
  if (std::string e = parseMesh(*parsed.doc, result.mesh); !e.empty()) {
    result.error = "mesh file " + std::string(name) + ": " + e;
    // parseMesh may have filled part of the mesh before it failed.
    result.mesh = {};
  }
  return result;
}

MeshFileResult readMeshFile(const std::filesystem::path& file) {
  MeshFileResult result;
  const std::optional<std::string> text = json_parse::readText(file, result.error);
  if (!text) {
    result.error = "mesh file " + result.error;
    return result;
  }
  return readMeshText(*text, file.string());
}

}  // namespace engine::render

#include "platform/render/mesh_data.h"

#include <cmath>
#include <fstream>
#include <numbers>

#include <nlohmann/json.hpp>

namespace engine::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Two triangles over four corners given counter-clockwise as seen from outside (a, b, c, d).
void addQuad(MeshData& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal) {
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
  for (int axisIndex = 0; axisIndex < 3; ++axisIndex)
    for (float side : {-1.0f, 1.0f}) {
      Vec3 n(0), u(0), v(0);
      n[axisIndex] = side;
      u[(axisIndex + 1) % 3] = 0.5f;
      v[(axisIndex + 2) % 3] = 0.5f;
      const Vec3 c = n * 0.5f;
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
    for (int seg = 0; seg <= kSegments; ++seg) {
      const float azimuth = 2 * kPi * static_cast<float>(seg) / kSegments;
      const Vec3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
      const float lift = n.y >= 0 ? stretch : -stretch;
      m.vertices.push_back({n * radius + Vec3(0, lift, 0), n,
                            {static_cast<float>(seg) / kSegments, 1 - static_cast<float>(ring) / kRings}});
    }
  }
  const int row = kSegments + 1;
  for (int ring = 0; ring < kRings; ++ring)
    for (int seg = 0; seg < kSegments; ++seg) {
      const auto a = static_cast<std::uint32_t>(ring * row + seg), b = a + 1;
      const auto c = static_cast<std::uint32_t>(a + row), d = c + 1;
      // Outward with cross(b - a, c - a): from the pole down, around by +azimuth.
      m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
    }
  return m;
}

MeshData plane() {
  MeshData m;
  addQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
  return m;
}

MeshData quad() {
  MeshData m;
  addQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return m;
}

std::string readFloats(const nlohmann::json& j, const char* key, std::size_t per, std::size_t count,
                       std::vector<float>& out) {
  if (!j.contains(key)) return {};
  const auto& a = j.at(key);
  if (!a.is_array() || (count && a.size() != per * count) || (!count && a.size() % per != 0))
    return std::string("\"") + key + "\" must be an array of " + std::to_string(per) + " numbers per position";
  out.reserve(a.size());
  for (const auto& v : a) {
    if (!v.is_number()) return std::string("\"") + key + "\" holds something that is not a number";
    out.push_back(v.get<float>());
  }
  return {};
}

std::string parseMesh(const nlohmann::json& j, MeshData& m) {
  if (!j.is_object() || !j.contains("positions") || !j.contains("indices")) return "needs \"positions\" and \"indices\"";
  std::vector<float> p, n, c, t;
  if (auto e = readFloats(j, "positions", 3, 0, p); !e.empty()) return e;
  const std::size_t count = p.size() / 3;
  for (auto [key, per, out] : {std::tuple{"normals", 3u, &n}, {"colors", 3u, &c}, {"uvs", 2u, &t}})
    if (auto e = readFloats(j, key, per, count, *out); !e.empty()) return e;
  m.vertices.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    MeshVertex& v = m.vertices[i];
    v.position = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
    if (!n.empty()) v.normal = {n[3 * i], n[3 * i + 1], n[3 * i + 2]};
    if (!c.empty()) v.color = {c[3 * i], c[3 * i + 1], c[3 * i + 2], 1};
    if (!t.empty()) v.uv = {t[2 * i], t[2 * i + 1]};
  }
  const auto& idx = j.at("indices");
  if (!idx.is_array() || idx.size() % 3 != 0) return "\"indices\" must be an array of three per triangle";
  for (const auto& i : idx) {
    if (!i.is_number_unsigned() || i.get<std::size_t>() >= count)
      return "\"indices\" holds " + i.dump() + ", not a position number below " + std::to_string(count);
    m.indices.push_back(i.get<std::uint32_t>());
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

MeshFileResult readMeshFile(const std::filesystem::path& file) {
  MeshFileResult result;
  std::ifstream in(file);
  if (!in) {
    result.error = "mesh file " + file.string() + " cannot be opened";
    return result;
  }
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    result.error = "mesh file " + file.string() + " is not valid JSON";
    return result;
  }
  if (std::string e = parseMesh(j, result.mesh); !e.empty()) {
    result.error = "mesh file " + file.string() + ": " + e;
    result.mesh = {};
  }
  return result;
}

}  // namespace engine::render

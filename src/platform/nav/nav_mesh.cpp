/*
 * Turns one baked tile into a mesh that can be queried, and remembers answers that are costly to
 * find again. A Mesh exists only once both the mesh and its query are set up; snap then falls back
 * on nearest for points it has not kept. The path cache only stores corridors: its caller searches
 * on a miss and inserts the result.
 */
#include "platform/nav/nav_internal.h"

#include <DetourCommon.h>

namespace engine::nav_detail {

namespace {
constexpr int kMaxSearchNodes = 2048;  // A* node pool of the mesh's query
}

std::unique_ptr<Mesh> Mesh::fromTile(std::vector<unsigned char> tile, std::string& error) {
  auto mesh = std::make_unique<Mesh>();
  mesh->pristine_ = std::move(tile);
  mesh->live_ = mesh->pristine_;
  mesh->mesh_.reset(dtAllocNavMesh());
  mesh->query_.reset(dtAllocNavMeshQuery());
  if (!mesh->mesh_ || !mesh->query_) {
    error = "out of memory";
    return nullptr;
  }
  // Flags of 0 leave the tile memory with live_, which must stay in place and outlive mesh_.
  const dtStatus status = mesh->mesh_->init(mesh->live_.data(), static_cast<int>(mesh->live_.size()), 0);
  if (dtStatusFailed(status)) {
    error = (status & (DT_WRONG_MAGIC | DT_WRONG_VERSION)) ? "the tile is not Detour data of this version"
                                                            : "Detour refused the tile";
    return nullptr;
  }
  if (dtStatusFailed(mesh->query_->init(mesh->mesh_.get(), kMaxSearchNodes))) {
    error = "the mesh query could not be set up";
    return nullptr;
  }
  return mesh;
}

std::optional<MeshPoint> Mesh::nearest(const Vec3& position, const Vec3& halfExtents) const {
  MeshPoint out;
  float point[3];
  // Detour reports success with polygon 0 when the box holds none, so both are checked.
  if (dtStatusFailed(query_->findNearestPoly(&position.x, &halfExtents.x, &filter_, &out.poly, point)) || !out.poly)
    return std::nullopt;
  out.point = Vec3(point[0], point[1], point[2]);
  return out;
}

std::optional<MeshPoint> Mesh::snap(const Vec3& position) {
  const std::size_t known = std::min(snapCount_, snaps_.size());
  for (std::size_t i = 0; i < known; ++i)
    if (snaps_[i].asked == position) return snaps_[i].answer;
  auto answer = nearest(position, Vec3(kSnapSideways, kSnapVertical, kSnapSideways));
  // Misses are kept too. The ninth answer goes to 8 % 8 = 0, replacing the oldest.
  snaps_[snapCount_++ % snaps_.size()] = {position, answer};
  return answer;
}

const PathCache::Path* PathCache::find(dtPolyRef from, dtPolyRef to) const {
  auto it = paths_.find({from, to});
  return it == paths_.end() ? nullptr : &it->second;
}

const PathCache::Path& PathCache::insert(dtPolyRef from, dtPolyRef to, Path path) {
  // Clearing invalidates every Path pointer or reference handed out earlier.
  if (paths_.size() >= kMaxPaths) paths_.clear();
  return paths_[{from, to}] = std::move(path);
}

}  // namespace engine::nav_detail

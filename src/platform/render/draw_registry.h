#pragma once
// What the renderer draws in the current world: the enabled renderers on
// active objects, and the scene's light and settings. Components add and
// remove themselves on enable and disable, so a frame never searches the
// scene. Engine internal.

#include <vector>

#include "platform/scene/world.h"

namespace engine {

class MeshRenderer;
class LineRenderer;
class ParticleSystem;
class Renderer;
class Light;
class RenderSettings;

class DrawRegistry : public WorldService {
 public:
  explicit DrawRegistry(World&) {}

  void add(Renderer& renderer);
  void remove(Renderer& renderer);
  const std::vector<MeshRenderer*>& meshes() const { return meshes_; }
  const std::vector<LineRenderer*>& lines() const { return lines_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }

  // Lights and settings are few: kept in enable order, the first one is used.
  std::vector<Light*> lights;
  std::vector<RenderSettings*> settings;

  // Live particles of every emitter, against kMaxLiveParticles; the emitters keep it.
  int liveParticles = 0;
  // How many emitters have woken: each one's random stream is seeded from it.
  std::uint32_t emittersWoken = 0;

 private:
  template <class R> static void addTo(std::vector<R*>& list, R& r);
  template <class R> static void removeFrom(std::vector<R*>& list, R& r);

  std::vector<MeshRenderer*> meshes_;
  std::vector<LineRenderer*> lines_;
  std::vector<ParticleSystem*> particleSystems_;
};

}  // namespace engine

/*
 * Enters renderers, lights and render settings in the world's DrawRegistry when they are enabled
 * and takes them out when disabled. The registry holds plain pointers, so a component must be
 * disabled before it is destroyed. Renderers are sorted by concrete type into three lists and
 * remember their slot, which makes removal quick; lights and settings are searched for instead.
 * Disabling tolerates a world without a registry. The scene fields of these types and the reading
 * of materials are defined here as well.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/render/draw_registry.h"
#include "platform/render/lighting.h"
#include "platform/render/material_codec.h"
#include "platform/render/particles.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

namespace engine {

ENGINE_REFLECT_RECORD(Material) {
  r.field("shader", &Material::shader);
  r.field("color", &Material::color);
  r.field("mainTexture", &Material::mainTexture);
  r.field("mainTextureScale", &Material::mainTextureScale);
}

void FieldCodec<MaterialRef>::read(MaterialRef& out, const nlohmann::json& j, LoadContext& ctx) {
  // Each read builds a fresh Material, so others holding the old one see no change. A JSON null
  // gives a default material, not a null pointer, because code such as ParticleSystem::colorAt
  // reads through it.
  auto material = std::make_shared<Material>();
  if (!j.is_null()) FieldCodec<Material>::read(*material, j, ctx);
  out = std::move(material);
}

ENGINE_REFLECT(Renderer) { r.field("material", &Renderer::material); }

void Renderer::OnEnable() { world().service<DrawRegistry>().add(*this); }

void Renderer::OnDisable() {
  if (auto* registry = world().findService<DrawRegistry>()) registry->remove(*this);
}

template <class R> void DrawRegistry::addTo(std::vector<R*>& list, R& r) {
  // A slot of 0 or more means it is listed already, so enabling twice adds it once.
  if (r.drawSlot >= 0) return;
  r.drawSlot = static_cast<int>(list.size());
  list.push_back(&r);
}

// Swap-remove: the last one takes the freed slot.
template <class R> void DrawRegistry::removeFrom(std::vector<R*>& list, R& r) {
  const int slot = r.drawSlot;
  // Comparing the pointer as well as the range keeps a stale slot from removing some other
  // renderer.
  if (slot < 0 || slot >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(slot)] != &r) return;
  // Removing A from [A, B, C] gives [C, B] with C's slot now 0, so list order is not stable. When
  // r is itself the last, the next line writes its old slot back, which is why the reset to -1
  // comes at the end.
  list[static_cast<std::size_t>(slot)] = list.back();
  list[static_cast<std::size_t>(slot)]->drawSlot = slot;
  list.pop_back();
  r.drawSlot = -1;
}

// A renderer of none of these types is left out silently and keeps slot -1. A new drawable type
// needs a branch both here and in remove.
void DrawRegistry::add(Renderer& renderer) {
  if (auto* mesh = dynamic_cast<MeshRenderer*>(&renderer)) addTo(meshes_, *mesh);
  else if (auto* line = dynamic_cast<LineRenderer*>(&renderer)) addTo(lines_, *line);
  else if (auto* particles = dynamic_cast<ParticleSystem*>(&renderer)) addTo(particleSystems_, *particles);
}

void DrawRegistry::remove(Renderer& renderer) {
  if (auto* mesh = dynamic_cast<MeshRenderer*>(&renderer)) removeFrom(meshes_, *mesh);
  else if (auto* line = dynamic_cast<LineRenderer*>(&renderer)) removeFrom(lines_, *line);
  else if (auto* particles = dynamic_cast<ParticleSystem*>(&renderer)) removeFrom(particleSystems_, *particles);
}

ENGINE_REFLECT(Light) {
  r.field("color", &Light::color);
  r.field("intensity", &Light::intensity);
}

// Nothing guards against a second entry here, unlike addTo; OnDisable erases every entry of this
// light and keeps the others in the order they were enabled.
void Light::OnEnable() { world().service<DrawRegistry>().lights.push_back(this); }

void Light::OnDisable() {
  if (auto* registry = world().findService<DrawRegistry>()) std::erase(registry->lights, this);
}

ENGINE_REFLECT(RenderSettings) {
  r.field("ambientSkyColor", &RenderSettings::ambientSkyColor);
  r.field("ambientGroundColor", &RenderSettings::ambientGroundColor);
  r.field("fog", &RenderSettings::fog);
  r.field("fogColor", &RenderSettings::fogColor);
  r.field("fogStartDistance", &RenderSettings::fogStartDistance);
  r.field("fogEndDistance", &RenderSettings::fogEndDistance);
  r.field("skyTexture", &RenderSettings::skyTexture);
}

void RenderSettings::OnEnable() { world().service<DrawRegistry>().settings.push_back(this); }

void RenderSettings::OnDisable() {
  if (auto* registry = world().findService<DrawRegistry>()) std::erase(registry->settings, this);
}

ENGINE_REFLECT(MeshRenderer) { r.field("mesh", &MeshRenderer::mesh); }

ENGINE_REFLECT(LineRenderer) {
  r.field("positions", &LineRenderer::positions);
  r.field("useWorldSpace", &LineRenderer::useWorldSpace);
  r.field("startColor", &LineRenderer::startColor);
  r.field("endColor", &LineRenderer::endColor);
  r.field("startWidth", &LineRenderer::startWidth);
  r.field("endWidth", &LineRenderer::endWidth);
}

void LineRenderer::setPosition(int index, const Vec3& p) {
  // With 3 positions, 0 to 2 pass. The negative check must precede the cast to size_t, which would
  // turn -1 into a huge index.
  if (index < 0 || index >= positionCount()) {
    log::warningOnce("line-position:" + name(), "LineRenderer on \"", name(), "\": position ", index,
                     " is outside its ", positionCount(), " positions and was ignored; call setPositionCount first");
    return;
  }
  positions[static_cast<std::size_t>(index)] = p;
}

}  // namespace engine

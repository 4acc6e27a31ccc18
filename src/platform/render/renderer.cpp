#include "platform/render/renderer.h"

#include "platform/log/log.h"
#include "platform/render/material_codec.h"
#include "platform/scene/reflect.h"

namespace engine {

ENGINE_REFLECT_RECORD(Material) {
  r.field("shader", &Material::shader);
  r.field("color", &Material::color);
  r.field("mainTexture", &Material::mainTexture);
}

void FieldCodec<MaterialRef>::read(MaterialRef& out, const nlohmann::json& j, LoadContext& ctx) {
  auto material = std::make_shared<Material>();
  if (!j.is_null()) FieldCodec<Material>::read(*material, j, ctx);
  out = std::move(material);
}

ENGINE_REFLECT(Renderer) { r.field("material", &Renderer::material); }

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
  if (index < 0 || index >= positionCount()) {
    log::warningOnce("line-position:" + name(), "LineRenderer on \"", name(), "\": position ", index,
                     " is outside its ", positionCount(), " positions and was ignored; call setPositionCount first");
    return;
  }
  positions[static_cast<std::size_t>(index)] = p;
}

}  // namespace engine

/*
 * Puts one of two fixed material sets on the arms and the weapon. changeT and changeO pass indices
 * into ref_mat to apply, which drops a repeat of the set already on before any renderer is
 * touched. Renderers are looked up at each switch, so one added in between keeps its own material
 * until the other set is asked for.
 */
#include "actors/shader_change.h"

#include "platform/log/log.h"
#include "platform/render/material_codec.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(Shader_change) {
  r.field("rend", &Shader_change::rend);
  r.field("rend_gun", &Shader_change::rend_gun);
  r.field("ref_mat", &Shader_change::ref_mat);
  r.op("changeT", &Shader_change::changeT);
  r.op("changeO", &Shader_change::changeO);
}

namespace {

std::vector<engine::MeshRenderer*> renderersOf(const engine::Ref<engine::GameObject>& group) {
  return group ? group->getComponentsInChildren<engine::MeshRenderer>(true) : std::vector<engine::MeshRenderer*>{};
}

}  // namespace

void Shader_change::changeT() { apply(0, 1, 5); }
void Shader_change::changeO() { apply(2, 3, 4); }

void Shader_change::apply(std::size_t slot0, std::size_t slot1, std::size_t gun) {
  // Checked before applied_ is written, so a list filled in later still takes effect on the next
  // call.
  if (ref_mat.size() < kMaterialCount) {
    engine::log::warningOnce("shader-change-materials:" + name(), "Shader_change on \"", name(), "\" has ",
                             ref_mat.size(), " materials in ref_mat, needs ", kMaterialCount, ": materials unchanged");
    return;
  }
  // The weapon index stands for the whole set, so changeT and changeO must keep different ones.
  if (applied_ == gun) return;
  applied_ = gun;
  setArms(slot0, slot1);
  setGun(gun);
}

void Shader_change::setArms(std::size_t slot0, std::size_t slot1) {
  const auto slots = renderersOf(rend);
  ref_matT.clear();
  // Starting from the current materials lets slots 2 and up be written back unchanged.
  for (const engine::MeshRenderer* r : slots) ref_matT.push_back(r->material);
  if (ref_matT.size() > 0) ref_matT[0] = ref_mat[slot0];
  if (ref_matT.size() > 1) ref_matT[1] = ref_mat[slot1];
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i]->material = ref_matT[i];
}

void Shader_change::setGun(std::size_t gun) {
  ref_matGun = ref_mat[gun];
  for (engine::MeshRenderer* r : renderersOf(rend_gun)) r->material = ref_matGun;
}

/*
 * Gives enemies a random look at start: each component draws an index from its own list, remembers
 * it and has the texture put on a private copy of a material. An empty list leaves the model as it
 * was.
 */
#include "actors/enemy_dressing.h"

#include "platform/core/random.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(ChangeTerrorist_M) {
  r.field("ref_uniform", &ChangeTerrorist_M::ref_uniform);
  r.field("rand_Helmet", &ChangeTerrorist_M::rand_Helmet);
  r.field("rand_face", &ChangeTerrorist_M::rand_face);
}

ENGINE_REFLECT_RECORD(ChangeTerroristmaterial::TexturesPattern) {
  r.field("ref_face", &ChangeTerroristmaterial::TexturesPattern::ref_face);
  r.field("ref_uniform", &ChangeTerroristmaterial::TexturesPattern::ref_uniform);
}

ENGINE_REFLECT(ChangeTerroristmaterial) { r.field("ref_textureCombination", &ChangeTerroristmaterial::ref_textureCombination); }

ENGINE_REFLECT(Changematerial) { r.field("ref_textureCombination", &Changematerial::ref_textureCombination); }

namespace {

// Material `index` of the model (see the header), or null when it has fewer.
engine::MeshRenderer* materialHolder(engine::GameObject& model, std::size_t index) {
  const std::vector<engine::MeshRenderer*> renderers = model.getComponentsInChildren<engine::MeshRenderer>(true);
  // Materials are counted by renderer, so adding or reordering renderers in a model shifts which
  // one an index means.
  return index < renderers.size() ? renderers[index] : nullptr;
}

// Puts `texture` on the model's own copy of material `index`, so the other
// enemies sharing that material keep theirs.
void dress(engine::GameObject& model, std::size_t index, const std::string& texture) {
  engine::MeshRenderer* renderer = materialHolder(model, index);
  if (!renderer) return;
  // The renderer must already have a material, as it is dereferenced for the copy. Writing to the
  // shared one instead would change every renderer that uses it.
  auto copy = std::make_shared<engine::Material>(*renderer->material);
  copy->mainTexture = texture;
  renderer->material = std::move(copy);
}

template <class T> std::size_t drawIndex(const std::vector<T>& choices) {
  // The upper bound is exclusive: three choices give 0, 1 or 2. The list must not be empty, which
  // the callers test first.
  return static_cast<std::size_t>(engine::Random::rangeExclusive(0, static_cast<int>(choices.size())));
}

}  // namespace

void ChangeTerrorist_M::Start() {
  if (ref_uniform.empty()) return;
  const std::size_t i = drawIndex(ref_uniform);
  rand_uni = static_cast<int>(i);
  dress(gameObject(), 0, ref_uniform[i]);
}

void ChangeTerroristmaterial::Start() {
  if (ref_textureCombination.empty()) return;
  const std::size_t i = drawIndex(ref_textureCombination);
  rand = static_cast<int>(i);
  // One index serves both calls, so face and uniform come from the same pattern. A model with
  // fewer than three renderers skips the face and still gets its uniform.
  dress(gameObject(), 2, ref_textureCombination[i].ref_face);
  dress(gameObject(), 0, ref_textureCombination[i].ref_uniform);
}

void Changematerial::Start() {
  if (ref_textureCombination.empty()) return;
  const std::size_t i = drawIndex(ref_textureCombination);
  rand = static_cast<int>(i);
  dress(gameObject(), 0, ref_textureCombination[i]);
}

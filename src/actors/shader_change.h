#pragma once
// Switches the arm and weapon materials by camera pitch (RightMovement
// picks which): changeT while looking down past the threshold, changeO
// otherwise. The arms are a group of mesh renderers: the ones on `rend`
// and under it, depth-first, are its material slots 0, 1, ...

#include <optional>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

class Shader_change : public engine::Component {
  ENGINE_COMPONENT(Shader_change, engine::Component)

  engine::Ref<engine::GameObject> rend;      // the arms: their renderers are the slots
  engine::Ref<engine::GameObject> rend_gun;  // the weapon: every renderer on and under it
  // Six: arms slots 0 and 1 and the weapon for changeT (0, 1, 5), and for changeO (2, 3, 4).
  std::vector<engine::MaterialRef> ref_mat;
  std::vector<engine::MaterialRef> ref_matT;  // working copy of the arms' slots
  engine::MaterialRef ref_matGun;             // the weapon material last chosen

  static constexpr std::size_t kMaterialCount = 6;

  void changeT();
  void changeO();

 private:
  void apply(std::size_t slot0, std::size_t slot1, std::size_t gun);
  void setArms(std::size_t slot0, std::size_t slot1);
  void setGun(std::size_t gun);

  // The weapon slot last put on (4 or 5): the right joystick asks every
  // frame it pitches, and the materials change only when the side does.
  std::optional<std::size_t> applied_;
};

#pragma once
// The dressing of enemies: when first active each draws a uniform (and a
// face) from its texture lists and puts it on its own copy of the
// materials. A model's materials are those of the mesh renderers of its
// object and its descendants, in scene order: material 0 is the first.

#include <string>
#include <vector>

#include "platform/scene/component.h"

class ChangeTerrorist_M : public engine::Component {
  ENGINE_COMPONENT(ChangeTerrorist_M, engine::Component)
  std::vector<std::string> ref_uniform;  // texture asset paths
  int rand_Helmet = 0;
  int rand_face = 0;
  int rand_uni = 0;  // the uniform drawn
  void Start() override;
};

class ChangeTerroristmaterial : public engine::Component {
  ENGINE_COMPONENT(ChangeTerroristmaterial, engine::Component)
  struct TexturesPattern {
    ENGINE_RECORD(TexturesPattern)
    std::string ref_face;     // texture asset path, on material 2
    std::string ref_uniform;  // texture asset path, on material 0
  };
  std::vector<TexturesPattern> ref_textureCombination;
  int rand = 0;  // the pattern drawn
  void Start() override;
};

class Changematerial : public engine::Component {
  ENGINE_COMPONENT(Changematerial, engine::Component)
  std::vector<std::string> ref_textureCombination;  // texture asset paths, on material 0
  int rand = 0;  // the texture drawn
  void Start() override;
};

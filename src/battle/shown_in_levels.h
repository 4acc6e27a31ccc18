#pragma once
// ShownInLevels: keeps its object only in the listed levels of the battle
// (the hub's selected_Level, which a region battle sets on creation); in any
// other level the object is deactivated before its first frame. An empty
// list keeps it in every level.

#include <vector>

#include "platform/scene/component.h"

class ShownInLevels : public engine::Component {
  ENGINE_COMPONENT(ShownInLevels, engine::Component)
  std::vector<int> levels;
  void Start() override;
};

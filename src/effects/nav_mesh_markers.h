#pragma once
// Markers left on the navigation-mesh objects of the scenes; they do
// nothing in a battle.

#include <string>

#include "platform/scene/component.h"

class NavMeshRenderer : public engine::Component {
  ENGINE_COMPONENT(NavMeshRenderer, engine::Component)
  std::string lastLevel;

  std::string SomeFunction() const { return lastLevel; }
};

class NavmeshController : public engine::Component {
  ENGINE_COMPONENT(NavmeshController, engine::Component)
};

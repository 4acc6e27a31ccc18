#pragma once
// What draws an object: a mesh with a material, or a line strip.

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace engine {

// Scene field "material": see material_codec.h.
class Renderer : public Component {
  ENGINE_COMPONENT(Renderer, Component)
  MaterialRef material = makeMaterial("Standard");

  // Enabled renderers on active objects are the ones drawn.
  void OnEnable() override;
  void OnDisable() override;

  int drawSlot = -1;  // engine internal: its place in the world's draw list, -1 when absent
};

// A mesh by asset name (assets/meshes/<name>.json) or a built-in shape:
// "cube", "sphere", "capsule", "plane", "quad".
class MeshRenderer : public Renderer {
  ENGINE_COMPONENT(MeshRenderer, Renderer)
  std::string mesh = "cube";
};

class LineRenderer : public Renderer {
  ENGINE_COMPONENT(LineRenderer, Renderer)
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  // false: positions are in the object's local space
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  float startWidth = 0.1f;
  float endWidth = 0.1f;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int n) { positions.resize(n > 0 ? static_cast<std::size_t>(n) : 0); }
  // Outside 0..positionCount()-1: ignored, with one warning per object.
  void setPosition(int index, const Vec3& p);
};

}  // namespace engine

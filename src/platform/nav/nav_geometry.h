#pragma once
// What a scene gives the baker (internal to the nav service): its static
// colliders as boxes and its baking settings. Read from the components'
// fields, so it works on a scene not yet live and without physics running.

#include <vector>

#include "platform/nav/nav_bake.h"

namespace engine {
class Scene;
}

namespace engine::nav {

struct SceneGeometry {
  std::vector<StaticBox> boxes;
  BakeSettings settings;  // of the scene's first NavMeshSurface, or the defaults
};
SceneGeometry geometryOf(const Scene& scene);

}  // namespace engine::nav

/*
 * Registers the two marker components; only NavMeshRenderer has a field to load.
 */
#include "effects/nav_mesh_markers.h"

#include "platform/scene/reflect.h"

ENGINE_REFLECT(NavMeshRenderer) { r.field("lastLevel", &NavMeshRenderer::lastLevel); }

ENGINE_REFLECT(NavmeshController) {}

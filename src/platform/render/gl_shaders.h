#pragma once
// The renderer's shader programs. Sources are written once in the common
// subset of GLSL 3.30 and GLSL ES 3.00 (precision qualifiers, explicit
// attribute locations, no desktop-only built-ins); only the version line
// differs. Engine internal.

#include <epoxy/gl.h>

namespace engine::render {

// Vertex attribute locations shared by the mesh and line programs.
enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kColor = 3,
  kModel0 = 4,  // 4..7: the instance's model matrix, by column
  kTint = 8,    // the instance's material colour
  kUvScale = 9, // the instance's texture repeat (xy)
};
// GUI program locations.
enum GuiAttribute : GLuint { kGuiPosition = 0, kGuiUv = 1, kGuiColor = 2 };

struct SceneProgram {
  GLuint id = 0;
  GLint viewProj = -1, cameraPos = -1, sunDir = -1, sunColor = -1, ambientSky = -1, ambientGround = -1;
  GLint fogColor = -1, fogRange = -1, mode = -1, texture = -1;
};
struct SkyProgram {
  GLuint id = 0;
  GLint inverseViewProj = -1, texture = -1, fogColor = -1;
};
struct GuiProgram {
  GLuint id = 0;
  GLint screen = -1, texture = -1, alphaOnly = -1;
};

// Shading modes of the scene program (the material's shader name).
enum class ShadeMode : int { Lit = 0, Unlit = 1, Additive = 2 };

// Each false, with an error line naming the program and GL's message, when
// it does not build.
bool buildSceneProgram(bool gles, SceneProgram& out);
bool buildSkyProgram(bool gles, SkyProgram& out);
bool buildGuiProgram(bool gles, GuiProgram& out);

}  // namespace engine::render

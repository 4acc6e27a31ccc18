/*
 * Holds the GLSL for the scene, sky and GUI programs and builds them for desktop GL or GLES from
 * the same bodies. Each build function compiles and links a vertex and fragment pair, then looks
 * up its uniforms by name into the caller's struct. A failure at any of these steps is logged and
 * comes back as false.
 */
#include "platform/render/gl_shaders.h"

#include <initializer_list>
#include <string>

#include "platform/log/log.h"

namespace engine::render {
namespace {

// GLSL wants the version directive before everything else, so it is a separate string put ahead of
// the shared body.
constexpr const char* kDesktopVersion = "#version 330 core\n";
constexpr const char* kGlesVersion = "#version 300 es\n";
// GLES fragment shaders have no default float precision and would not compile without this;
// desktop GLSL accepts the lines without effect.
constexpr const char* kPrecision = "precision highp float;\nprecision highp int;\n";

// The locations must agree with the attribute constants that the vertex arrays are set up with.
// The model matrix arrives as four columns, one per location. Normals use the inverse transpose so
// they stay perpendicular under uneven scale: with x scaled by 2, (1, 1, 0) becomes (0.5, 1, 0).
// Its length changes, so the fragment stage normalizes it.
constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_tint;
layout(location = 9) in vec4 a_uvScale;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  mat3 linear = mat3(model);
  v_normal = transpose(inverse(linear)) * a_normal;
  v_world = world.xyz;
  v_uv = a_uv * a_uvScale.xy;
  v_color = a_color * a_tint;
  gl_Position = u_viewProj * world;
}
)";

// Lit: a hemisphere of ambient light plus one sun; all modes fade into the
// fog with distance (additive ones fade out, as fog hides light too).
constexpr const char* kSceneFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
uniform int u_mode;
layout(location = 0) out vec4 o_color;
void main() {
  vec4 albedo = texture(u_texture, v_uv) * v_color;
  float fogStart = u_fogRange.x;
  float fogEnd = u_fogRange.y;
  float fog = fogEnd > fogStart ? clamp((distance(v_world, u_cameraPos) - fogStart) / (fogEnd - fogStart), 0.0, 1.0) : 0.0;
  if (u_mode == 2) {
    o_color = vec4(albedo.rgb * albedo.a * (1.0 - fog), 1.0);
    return;
  }
  vec3 color = albedo.rgb;
  if (u_mode == 0) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    color *= ambient + u_sunColor * max(dot(n, -u_sunDir), 0.0);
  }
  o_color = vec4(mix(color, u_fogColor, fog), albedo.a);
}
)";

// A triangle over the whole viewport; each pixel looks up the panorama in
// its view direction.
constexpr const char* kSkyVertex = R"(
uniform mat4 u_inverseViewProj;
out vec3 v_direction;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vec2 ndc = corner * 2.0 - 1.0;
  vec4 far = u_inverseViewProj * vec4(ndc, 1.0, 1.0);
  v_direction = far.xyz / far.w;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// Maps the view direction to the panorama: u is the heading, with +z at 0.5, and v runs from
// straight up at 0 to 20 degrees below the horizon at 1. The horizon gives 90 / 110, about 0.82,
// and anything lower repeats the last row. The fog share is 0.85 at the horizon, 0.425 at 6
// degrees and nothing from 12 degrees on.
constexpr const char* kSkyFragment = R"(
in vec3 v_direction;
uniform sampler2D u_texture;
uniform vec3 u_fogColor;
layout(location = 0) out vec4 o_color;
const float kPi = 3.14159265;
void main() {
  vec3 d = normalize(v_direction);
  float elevation = degrees(asin(clamp(d.y, -1.0, 1.0)));
  vec2 uv = vec2(atan(d.x, d.z) / (2.0 * kPi) + 0.5, clamp((90.0 - elevation) / 110.0, 0.0, 1.0));
  // Where u jumps from 1 back to 0 its derivatives would pick the most
  // blurred mip level, a thin seam: take them from whichever of u and a
  // copy shifted half a turn is continuous at this pixel.
  float uShifted = fract(uv.x + 0.5);
  vec2 du = vec2(dFdx(uv.x), dFdy(uv.x)), duShifted = vec2(dFdx(uShifted), dFdy(uShifted));
  if (dot(duShifted, duShifted) < dot(du, du)) du = duShifted;
  vec3 sky = textureGrad(u_texture, uv, vec2(du.x, dFdx(uv.y)), vec2(du.y, dFdy(uv.y))).rgb;
  // The horizon melts into the fog, so far scenery and sky meet without a seam.
  float haze = 1.0 - smoothstep(0.0, 12.0, abs(elevation));
  o_color = vec4(mix(sky, u_fogColor, haze * 0.85), 1.0);
}
)";

// Takes pixels from the top left with y down and flips y for GL: on an 800 by 600 screen (0, 0)
// becomes (-1, 1) and (800, 600) becomes (1, -1).
constexpr const char* kGuiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// With u_alphaOnly at 1 the red channel serves as coverage and the colour comes from the vertex
// alone: red 0.5 under opaque green gives green at half alpha.
constexpr const char* kGuiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_alphaOnly;
layout(location = 0) out vec4 o_color;
void main() {
  vec4 t = texture(u_texture, v_uv);
  if (u_alphaOnly == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  o_color = t * v_color;
}
)";

// Gives 0 on failure, which link tests for. The three parts are joined in order; passing no
// lengths means each must end in a null character.
GLuint compile(GLenum stage, bool gles, const char* body, const char* program) {
  const char* parts[] = {gles ? kGlesVersion : kDesktopVersion, kPrecision, body};
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char message[2048] = {};
  glGetShaderInfoLog(shader, sizeof message, nullptr, message);
  log::error("the ", program, stage == GL_VERTEX_SHADER ? " vertex" : " fragment", " shader does not compile: ", message);
  glDeleteShader(shader);
  return 0;
}

GLuint link(bool gles, const char* vertex, const char* fragment, const char* name) {
  const GLuint vs = compile(GL_VERTEX_SHADER, gles, vertex, name);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, gles, fragment, name);
  // Checked only after both stages have been compiled, so one run logs the errors of both.
  if (!vs || !fs) {
    glDeleteShader(vs);  // deleting 0 is a no-op
    glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here and goes away with the program, so nobody
  // has to keep the shader ids.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  char message[2048] = {};
  glGetProgramInfoLog(program, sizeof message, nullptr, message);
  log::error("the ", name, " program does not link: ", message);
  glDeleteProgram(program);
  return 0;
}

// Pairs a name in the GLSL with the caller's field that receives its location.
struct Uniform {
  GLint* location;
  const char* name;
};

// Finds each uniform; one the program lacks (a typo, or optimised away) is an error.
bool locate(GLuint program, std::initializer_list<Uniform> uniforms) {
  bool all = true;
  for (const Uniform& u : uniforms) {
    *u.location = glGetUniformLocation(program, u.name);
    // GL silently ignores values set at location -1, so without this check a wrong name would show
    // only as a wrong picture. The loop goes on to report every missing name at once.
    if (*u.location < 0) {
      log::error("shader uniform ", u.name, " is missing from its program");
      all = false;
    }
  }
  return all;
}

}  // namespace

// Every name listed must really affect the shader's output: dropping its last use in the GLSL
// makes this fail until the entry goes too. For u_mode, 0 is lit, 2 gives light scaled by alpha
// for adding, and other values are unlit with fog.
bool buildSceneProgram(bool gles, SceneProgram& p) {
  p.id = link(gles, kSceneVertex, kSceneFragment, "scene");
  return p.id && locate(p.id, {{&p.viewProj, "u_viewProj"}, {&p.cameraPos, "u_cameraPos"}, {&p.sunDir, "u_sunDir"},
                               {&p.sunColor, "u_sunColor"}, {&p.ambientSky, "u_ambientSky"},
                               {&p.ambientGround, "u_ambientGround"}, {&p.fogColor, "u_fogColor"},
                               {&p.fogRange, "u_fogRange"}, {&p.mode, "u_mode"}, {&p.texture, "u_texture"}});
}

// The vertex stage reads no attributes: vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3),
// which cover the viewport at far-plane depth. Its matrix should come from a view without the
// camera's position, as the unprojected point is used as a direction.
bool buildSkyProgram(bool gles, SkyProgram& p) {
  p.id = link(gles, kSkyVertex, kSkyFragment, "sky");
  return p.id && locate(p.id, {{&p.inverseViewProj, "u_inverseViewProj"}, {&p.texture, "u_texture"},
                               {&p.fogColor, "u_fogColor"}});
}

bool buildGuiProgram(bool gles, GuiProgram& p) {
  p.id = link(gles, kGuiVertex, kGuiFragment, "GUI");
  return p.id && locate(p.id, {{&p.screen, "u_screen"}, {&p.texture, "u_texture"}, {&p.alphaOnly, "u_alphaOnly"}});
}

}  // namespace engine::render

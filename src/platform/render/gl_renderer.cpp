/*
 * Draws one frame of a world with OpenGL: cameras with a render texture first, then the screen's
 * cameras by depth, then the GUI with the overlay text over it. For each camera it clears, draws
 * the sky, gathers the meshes and particles in view as instances, sorts them by a key, draws each
 * run of equal keys in one instanced call, and adds the lines. Programs, buffers, caches and
 * scratch lists live in Impl and are reused between frames. init() has to succeed first; it also
 * sets the winding and depth comparison that later steps count on.
 */
#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw_registry.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl_resources.h"
#include "platform/render/gl_shaders.h"
#include "platform/gui/gui.h"
#include "platform/render/gui_geometry.h"
#include "platform/render/lighting.h"
#include "platform/render/line_geometry.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/device/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/text/localization.h"

namespace engine {

using render::Instance;
using render::ShadeMode;
using render::StringMap;

namespace {

// What the sky, sun and fog are this frame.
struct SceneLight {
  Vec3 sunDirection{0.35f, -0.8f, 0.5f};  // where the light travels
  Vec3 sunColor{1.0f, 0.95f, 0.85f};
  Vec3 ambientSky{0.45f, 0.50f, 0.58f}, ambientGround{0.25f, 0.22f, 0.18f};
  Vec3 fogColor{0.60f, 0.64f, 0.66f};
  Vec2 fogRange{0, 0};  // start, end; equal: no fog
  // Points into the scene's RenderSettings, so it is good for this frame only; null means no sky
  // is drawn.
  const std::string* skyTexture = nullptr;
};

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Each part falls back by itself: without a light the default sun shines, and without settings the
// default ambient and fog colours stand, with no fog.
SceneLight sceneLight(const DrawRegistry* registry) {
  SceneLight l;
  if (!registry) return l;
  if (!registry->lights.empty()) {
    const Light& sun = *registry->lights.front();
    l.sunDirection = glm::normalize(sun.transform().forward());
    // A negative intensity counts as 0, so a light cannot subtract from the scene.
    l.sunColor = rgb(sun.color) * std::max(sun.intensity, 0.0f);
  }
  if (!registry->settings.empty()) {
    const RenderSettings& s = *registry->settings.front();
    l.ambientSky = rgb(s.ambientSkyColor);
    l.ambientGround = rgb(s.ambientGroundColor);
    l.fogColor = rgb(s.fogColor);
    // An end nearer than the start is raised to it: 50 and 20 become 50 and 50, which means no
    // fog.
    if (s.fog) l.fogRange = {s.fogStartDistance, std::max(s.fogEndDistance, s.fogStartDistance)};
    if (!s.skyTexture.empty()) l.skyTexture = &s.skyTexture;
  }
  return l;
}

// Only the additive name has to match exactly; a name containing "Unlit" anywhere is unlit, and
// whatever remains is lit, with one warning unless it is "Standard".
ShadeMode shadeMode(const std::string& shader) {
  if (shader == "Particles/Additive") return ShadeMode::Additive;
  if (shader.find("Unlit") != std::string::npos) return ShadeMode::Unlit;
  if (shader != "Standard") log::warningOnce("shader:" + shader, "shader \"", shader, "\" is drawn as \"Standard\"");
  return ShadeMode::Lit;
}

// Draw order: opaque first, then see-through, then additive.
enum class Pass : std::uint64_t { Opaque = 0, Transparent = 1, Additive = 2 };

Pass passOf(ShadeMode mode, float alpha) {
  if (mode == ShadeMode::Additive) return Pass::Additive;
  // Just under 1 rather than exactly 1, so an alpha a rounding error short of full still draws as
  // opaque and writes depth.
  return alpha < 0.999f ? Pass::Transparent : Pass::Opaque;
}

// Sorting by this key puts each pass's draws of one shader, texture and mesh side by side.
std::uint64_t drawKey(Pass pass, ShadeMode mode, std::uint32_t texture, std::uint32_t mesh) {
  // Pass in bits 60 to 63, mode in 56 to 59, texture in 28 to 55, mesh in 0 to 27. The masks keep
  // a large texture or mesh number from spilling into the field above it. The pass is highest, so
  // it decides the order before anything else does.
  return (static_cast<std::uint64_t>(pass) << 60) | (static_cast<std::uint64_t>(mode) << 56) |
         (static_cast<std::uint64_t>(texture & 0x0FFFFFFF) << 28) | (mesh & 0x0FFFFFFF);
}

// The six planes bounding what a view-projection matrix shows, with normals pointing inwards, for
// rejecting spheres before they cost a draw.
struct Frustum {
  std::array<Vec4, 6> planes;

  explicit Frustum(const Mat4& m) {
    const Mat4 t = glm::transpose(m);  // rows of m
    // A point is in view when -w <= x, y, z <= w in clip space. Each of x, y, z and w is a row of
    // the matrix times the point, so each condition is a sum or difference of two rows: x >= -w
    // becomes (row 3 + row 0) * point >= 0.
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // With normals of length 1 the plane equation gives a distance in scene units, which
    // seesSphere() can compare with a radius.
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  // Rejects a sphere only when it lies wholly behind one plane: a centre 2 units outside with
  // radius 3 still passes. Near a corner a sphere out of view may pass too, which costs a draw but
  // loses nothing.
  bool seesSphere(const Vec3& centre, float radius) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

float largestScale(const Mat4& m) {
  // The columns of the upper 3x3 part are the scaled axes, so the longest one bounds how far a
  // radius can grow: scale (1, 2, 3) gives 3. Squares are compared so that one root is enough.
  return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

// A camera's viewport in pixels, its rect clipped to the screen (a rect
// with no area on screen is the whole screen, as Camera says).
struct PixelViewport {
  GLint x = 0, y = 0;
  GLsizei width = 1, height = 1;
};

PixelViewport viewportOf(const Camera& camera) {
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  const Rect r = camera.viewportRect();
  const auto px = [](float v) { return static_cast<GLint>(std::lround(v)); };
  // A sliver that rounds to nothing still gets one pixel: width 0.0005 of 800 pixels is 0.4, which
  // rounds to 0 and is raised to 1.
  return {px(r.x * sw), px(r.y * sh), std::max(1, px(r.width * sw)), std::max(1, px(r.height * sh))};
}

// A camera's render texture: colour and depth, square.
struct RenderTarget {
  GLuint framebuffer = 0, color = 0, depth = 0;
  int size = 0;
};

int targetSizeOf(const Camera& camera) { return std::clamp(camera.targetTextureSize, 16, 2048); }

// Faces the camera; with `stretch`, its height runs along `velocity` instead of the camera's up.
Mat4 billboard(const Vec3& position, const Vec2& size, const Vec3& velocity, bool stretch, const Mat4& cameraWorld) {
  // The camera's axes are normalised, so a scaled camera object does not resize particles.
  const Vec3 forward = glm::normalize(Vec3(cameraWorld[2]));
  Vec3 right = Vec3(cameraWorld[0]), up = Vec3(cameraWorld[1]);
  // Compares squared length, so a particle slower than 0.001 units per second keeps the camera's
  // up, having no direction worth following.
  if (stretch && glm::dot(velocity, velocity) > 1e-6f) {
    up = glm::normalize(velocity);
    // For up +Y and forward +Z this gives +X, the engine's right, so the quad is not mirrored.
    // When the particle flies straight along the view the product vanishes, and the camera's right
    // is kept.
    const Vec3 across = glm::cross(up, forward);
    if (glm::dot(across, across) > 1e-6f) right = glm::normalize(across);
  }
  Mat4 m(1);
  m[0] = Vec4(glm::normalize(right) * size.x, 0);
  m[1] = Vec4(glm::normalize(up) * size.y, 0);
  m[2] = Vec4(forward, 0);
  m[3] = Vec4(position, 1);
  return m;
}

constexpr float kOverlayFontSize = 18;
// On the left edge, a third of the way down: below a HUD's top row of
// buttons, bars and panels, above the thumbs' half of the screen.
constexpr float kOverlayLeft = 8, kOverlayDown = 1.0f / 3, kOverlayPadding = 8, kOverlayWidth = 330;

}  // namespace

struct GlRenderer::Impl {
  // makeBuffer() calls OpenGL here in the initialiser list, so a context must be current before an
  // Impl is built, not just before init().
  Impl(const std::filesystem::path& assets, bool gles)
      : gles(gles), meshes(assets, makeBuffer()), textures(assets), fonts(assets) {}

  ~Impl() {
    // Colour textures are left alone, as the texture cache holds them; deleting them here as well
    // would free the same names twice.
    for (auto& [name, t] : targets) {
      glDeleteFramebuffers(1, &t.framebuffer);
      glDeleteRenderbuffers(1, &t.depth);
    }
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  static GLuint makeBuffer() {
    GLuint b = 0;
    glGenBuffers(1, &b);
    return b;
  }

  bool init();
  void drawCamera(Camera& camera, const DrawRegistry* registry, const SceneLight& light, Stats& stats);
  void drawSky(const Camera& camera, const SceneLight& light);
  void collectMeshes(const DrawRegistry& registry, const Frustum& frustum, std::uint32_t layers);
  void collectParticles(const DrawRegistry& registry, const Frustum& frustum, const Camera& camera);
  void collectParticlesOf(const ParticleSystem& system, const Frustum& frustum, const Mat4& cameraWorld,
                          std::uint32_t quad);
  void drawScene(Camera& camera, const DrawRegistry* registry, const SceneLight& light, Stats& stats, bool flipY);
  void drawIntoTarget(Camera& camera, const DrawRegistry* registry, const SceneLight& light, Stats& stats);
  RenderTarget& targetFor(const Camera& camera);
  void sortItems();
  void drawMeshes(Stats& stats);
  void drawLines(Stats& stats);
  void drawGui(Stats& stats);
  void placeOverlay();
  void useSceneProgram(const Mat4& viewProj, const Vec3& eye, const SceneLight& light);
  void setPassState(Pass pass);
  void uploadFontAtlas();

  bool gles;
  render::SceneProgram scene;
  render::SkyProgram sky;
  render::GuiProgram gui;
  render::MeshCache meshes;
  render::TextureCache textures;
  render::FontAtlas fonts;
  render::GuiGeometry guiGeometry;
  GLuint emptyVao = 0, lineBuffer = 0, lineVao = 0, guiBuffer = 0, guiVao = 0, fontTexture = 0;

  // One thing to draw. `instance` indexes `instances` in the order of collecting, before sorting.
  // The mesh and texture are kept in full because the key holds only 28 bits of each.
  struct Item {
    std::uint64_t key;
    std::uint32_t instance;
    std::uint32_t mesh;
    ShadeMode mode;
    std::uint32_t texture;
  };
  std::vector<Item> items;
  std::vector<Instance> instances, sortedInstances;
  render::LineGeometry lines;
  std::vector<Camera*> cameras;
  StringMap<RenderTarget> targets;  // by texture name; their colour textures belong to `textures`
  GUI::DrawCommand overlayBack, overlayText;  // the F3 figures; none while the text is empty
};

bool GlRenderer::Impl::init() {
  if (!render::buildSceneProgram(gles, scene) || !render::buildSkyProgram(gles, sky) || !render::buildGuiProgram(gles, gui))
    return false;
  // The sky uses no vertex attributes, but a core profile still refuses to draw without a vertex
  // array bound.
  glGenVertexArrays(1, &emptyVao);
  lineBuffer = makeBuffer();
  lineVao = render::MeshCache::makeLooseVertexArray(lineBuffer);
  guiBuffer = makeBuffer();
  glGenVertexArrays(1, &guiVao);
  glBindVertexArray(guiVao);
  // glVertexAttribPointer records whichever buffer is bound at the time of the call, so guiBuffer
  // has to be bound before the attributes are set.
  glBindBuffer(GL_ARRAY_BUFFER, guiBuffer);
  constexpr auto stride = static_cast<GLsizei>(sizeof(render::GuiVertex));
  glEnableVertexAttribArray(render::kGuiPosition);
  glVertexAttribPointer(render::kGuiPosition, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(render::kGuiUv);
  // The offsets assume GuiVertex holds position, uv and colour in that order, without gaps; change
  // them together with that struct.
  glVertexAttribPointer(render::kGuiUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(Vec2)));
  glEnableVertexAttribArray(render::kGuiColor);
  glVertexAttribPointer(render::kGuiColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(Vec2)));
  glBindVertexArray(0);
  glGenTextures(1, &fontTexture);
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  // Allocates storage only. The font atlas starts out marked as changed, so the first
  // uploadFontAtlas() fills it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, render::FontAtlas::kSize, render::FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and this texture has none, so without this line
  // it would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The box's y comes from placeOverlay() and its height from setOverlayText(), since they depend
  // on the screen and the text.
  overlayBack = {.kind = GUI::DrawCommand::Kind::Quad, .x = kOverlayLeft, .width = kOverlayWidth,
                 .color = {0, 0, 0, 0.55f}};
  overlayText = {.kind = GUI::DrawCommand::Kind::Text, .x = kOverlayLeft + kOverlayPadding, .width = 0,
                 .color = {1, 1, 0.6f, 1}, .fontSize = kOverlayFontSize};
  glFrontFace(GL_CW);  // the engine is left-handed: its outward winding turns clockwise in GL's eye space
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  // OpenGL keeps an error until it is asked for, so one left by calls before init() also makes
  // this fail.
  return glGetError() == GL_NO_ERROR;
}

void GlRenderer::Impl::useSceneProgram(const Mat4& viewProj, const Vec3& eye, const SceneLight& l) {
  // Uniform calls act on the program in use, so this comes first. The program stays bound for
  // drawMeshes() and drawLines(), which set only the mode and textures, on the unit made active at
  // the end.
  glUseProgram(scene.id);
  glUniformMatrix4fv(scene.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(scene.cameraPos, 1, glm::value_ptr(eye));
  glUniform3fv(scene.sunDir, 1, glm::value_ptr(l.sunDirection));
  glUniform3fv(scene.sunColor, 1, glm::value_ptr(l.sunColor));
  glUniform3fv(scene.ambientSky, 1, glm::value_ptr(l.ambientSky));
  glUniform3fv(scene.ambientGround, 1, glm::value_ptr(l.ambientGround));
  glUniform3fv(scene.fogColor, 1, glm::value_ptr(l.fogColor));
  glUniform2fv(scene.fogRange, 1, glm::value_ptr(l.fogRange));
  glUniform1i(scene.texture, 0);
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::Impl::setPassState(Pass pass) {
  // Needed again because drawSky() and drawGui() turn the depth test off.
  glEnable(GL_DEPTH_TEST);
  if (pass == Pass::Opaque) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_BLEND);
  // See-through things are tested against the opaque depth but write none, so they do not cut
  // holes in one another.
  glDepthMask(GL_FALSE);
  // Both sides are drawn, since a billboard or line may turn either way.
  glDisable(GL_CULL_FACE);
  // Adds the source colour as it is: 0.3 over 0.5 gives 0.8. Both blend modes keep the target's
  // alpha through the factors zero and one, so it stays at the 1 it was cleared to.
  if (pass == Pass::Additive) glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

void GlRenderer::Impl::drawCamera(Camera& camera, const DrawRegistry* registry, const SceneLight& light, Stats& stats) {
  const PixelViewport vp = viewportOf(camera);
  glViewport(vp.x, vp.y, vp.width, vp.height);
  // glClear ignores the viewport and obeys the scissor; without it a split-screen camera would
  // wipe the pictures of those drawn before.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.width, vp.height);
  drawScene(camera, registry, light, stats, false);
}

// Clears the bound viewport, then draws the sky and the world as `camera` sees it.
void GlRenderer::Impl::drawScene(Camera& camera, const DrawRegistry* registry, const SceneLight& light, Stats& stats,
                                 bool flipY) {
  const Color& bg = camera.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  // Clearing depth obeys the depth mask, which the see-through passes of the previous camera may
  // have left off.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera.drawsSky) drawSky(camera, light);
  if (!registry) return;
  Mat4 projection = camera.projectionMatrix();
  // Negating clip y turns the picture over. The frustum built from the same matrix merely swaps
  // its top and bottom planes, so culling is unaffected.
  if (flipY) projection = glm::scale(Mat4(1), Vec3(1, -1, 1)) * projection;
  const Mat4 viewProj = projection * camera.viewMatrix();
  const Vec3 eye = camera.transform().position();
  useSceneProgram(viewProj, eye, light);
  const Frustum frustum(viewProj);
  // Meshes go first because collectMeshes() empties the shared lists, to which the particles are
  // then appended.
  collectMeshes(*registry, frustum, camera.cullingMask);
  collectParticles(*registry, frustum, camera);
  sortItems();
  drawMeshes(stats);
  // Built anew for each camera, as the geometry depends on the eye. Lines come after the meshes,
  // so the opaque depth is there to hide them.
  lines.build(registry->lines(), eye);
  drawLines(stats);
}

// Finds or makes the target for the camera's texture name. When the size changes, the framebuffer
// and depth buffer keep their names and get new storage, while the colour texture is made afresh.
RenderTarget& GlRenderer::Impl::targetFor(const Camera& camera) {
  RenderTarget& t = targets[camera.targetTexture];
  const int size = targetSizeOf(camera);
  if (t.framebuffer && t.size == size) return t;
  if (!t.framebuffer) {
    glGenFramebuffers(1, &t.framebuffer);
    glGenRenderbuffers(1, &t.depth);
  }
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Hands the texture to the cache under its name, so a material or GUI image that names it is
  // given the camera's picture.
  textures.adopt(camera.targetTexture, t.color);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    log::warningOnce("render-target:" + camera.targetTexture, "the render texture \"", camera.targetTexture,
                     "\" could not be made; it stays blank");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Recorded even when the framebuffer is incomplete; otherwise everything above would be made
  // again on each frame.
  t.size = size;
  return t;
}

// Drawn upside down, so that the texture's first row is the picture's top
// row, as in every texture loaded from a file; the flip turns the winding.
void GlRenderer::Impl::drawIntoTarget(Camera& camera, const DrawRegistry* registry, const SceneLight& light,
                                      Stats& stats) {
  const RenderTarget& t = targetFor(camera);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  // The clear in drawScene() must reach the whole texture, not a rectangle meant for the screen.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, t.size, t.size);
  glFrontFace(GL_CCW);
  drawScene(camera, registry, light, stats, true);
  glFrontFace(GL_CW);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Impl::drawSky(const Camera& camera, const SceneLight& light) {
  if (!light.skyTexture) return;
  Mat4 view = camera.viewMatrix();
  // Without the translation, the inverse turns a position on screen into a direction from the
  // camera, so walking does not shift the sky.
  view[3] = Vec4(0, 0, 0, 1);  // direction only
  const Mat4 inverse = glm::inverse(camera.projectionMatrix() * view);
  // Drawn behind everything: it neither tests nor writes depth, so whatever follows covers it.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(sky.id);
  glUniformMatrix4fv(sky.inverseViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(sky.fogColor, 1, glm::value_ptr(light.fogColor));
  glUniform1i(sky.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures.texture(*light.skyTexture));
  glBindVertexArray(emptyVao);
  // Three vertices with no buffer behind them; the sky's shader has to place them from their
  // index.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::collectMeshes(const DrawRegistry& registry, const Frustum& frustum, std::uint32_t layers) {
  items.clear();
  instances.clear();
  for (const MeshRenderer* r : registry.meshes()) {
    // Layer n is bit n of the mask: layer 3 is drawn only if the mask contains 8.
    if (!(layers & (1u << r->gameObject().layer()))) continue;
    const Material& m = *r->material;
    // A fully transparent mesh would change nothing, but additive blending adds the colour without
    // weighing it by alpha, so those are kept.
    if (m.color.a <= 0 && m.shader != "Particles/Additive") continue;
    const std::uint32_t mesh = meshes.find(r->mesh);
    const Mat4 model = r->transform().localToWorldMatrix();
    // The sphere is centred on the object's origin, so the mesh's radius must be measured from
    // there too. Testing here also spares hidden meshes the texture lookup.
    if (!frustum.seesSphere(Vec3(model[3]), meshes.mesh(mesh).radius * largestScale(model))) continue;
    const ShadeMode mode = shadeMode(m.shader);
    const std::uint32_t texture = textures.texture(m.mainTexture);
    const auto index = static_cast<std::uint32_t>(instances.size());
    instances.push_back({model, {m.color.r, m.color.g, m.color.b, m.color.a}, {m.mainTextureScale, 0, 0}});
    items.push_back({drawKey(passOf(mode, m.color.a), mode, texture, mesh), index, mesh, mode, texture});
  }
}

void GlRenderer::Impl::collectParticles(const DrawRegistry& registry, const Frustum& frustum, const Camera& camera) {
  const std::uint32_t quad = meshes.find("quad");
  const Mat4 cameraWorld = camera.transform().localToWorldMatrix();
  for (const ParticleSystem* system : registry.particleSystems())
    if (!system->particles().empty() && (camera.cullingMask & (1u << system->gameObject().layer())))
      collectParticlesOf(*system, frustum, cameraWorld, quad);
}

void GlRenderer::Impl::collectParticlesOf(const ParticleSystem& system, const Frustum& frustum, const Mat4& cameraWorld,
                                          std::uint32_t quad) {
  const Material& m = *system.material;
  ShadeMode mode = shadeMode(m.shader);
  if (mode == ShadeMode::Lit) mode = ShadeMode::Unlit;  // a speck has no surface to light
  const std::uint32_t texture = textures.texture(m.mainTexture);
  // One key serves the whole system, as its particles share material and mesh, so they end up in a
  // single run. They are not put in the opaque pass, even at full alpha.
  const std::uint64_t key = drawKey(mode == ShadeMode::Additive ? Pass::Additive : Pass::Transparent, mode, texture, quad);
  for (const Particle& p : system.particles()) {
    const Vec2 size = system.sizeAt(p);
    if (!frustum.seesSphere(p.position, std::max(size.x, size.y))) continue;
    const Color c = system.colorAt(p);
    const auto index = static_cast<std::uint32_t>(instances.size());
    // The last four numbers are the texture scale, 1 by 1, where meshes pass their material's own.
    instances.push_back({billboard(p.position, size, p.velocity, system.stretchWithVelocity, cameraWorld),
                         {c.r, c.g, c.b, c.a}, {1, 1, 0, 0}});
    items.push_back({key, index, quad, mode, texture});
  }
}

void GlRenderer::Impl::sortItems() {
  // Items with equal keys may land in any order, as the sort is not stable; they share one draw
  // call.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  sortedInstances.clear();
  // Afterwards sortedInstances[i] belongs to items[i], which lets drawMeshes() use a run's start
  // as its first instance.
  for (const Item& item : items) sortedInstances.push_back(instances[item.instance]);
}

// Walks the sorted items in runs of equal keys: for keys A, A, A, B it makes two calls, one from 0
// with 3 instances and one from 3 with 1. Needs sortItems() and useSceneProgram() beforehand.
void GlRenderer::Impl::drawMeshes(Stats& stats) {
  if (items.empty()) return;
  stats.meshInstances += static_cast<int>(items.size());
  std::size_t start = 0;
  // Uploaded once for all runs; each run then only points at its own stretch.
  meshes.uploadInstances(sortedInstances);
  // -1 matches no mode or pass, so the first run sets both, whatever earlier drawing left behind.
  int lastMode = -1;
  std::int64_t lastPass = -1;
  while (start < items.size()) {
    std::size_t end = start + 1;
    while (end < items.size() && items[end].key == items[start].key) ++end;
    const Item& first = items[start];
    // The pass is not stored in the item; it is read back from the top four bits of the key.
    const auto pass = static_cast<std::int64_t>(first.key >> 60);
    if (pass != lastPass) setPassState(static_cast<Pass>(pass));
    if (static_cast<int>(first.mode) != lastMode) glUniform1i(scene.mode, static_cast<int>(first.mode));
    lastPass = pass;
    lastMode = static_cast<int>(first.mode);
    glBindTexture(GL_TEXTURE_2D, first.texture);
    const render::GpuMesh& mesh = meshes.mesh(first.mesh);
    meshes.bindInstances(mesh, start);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - start));
    ++stats.drawCalls;
    start = end;
  }
  glBindVertexArray(0);
}

void GlRenderer::Impl::drawLines(Stats& stats) {
  if (lines.draws().empty()) return;
  const auto& vertices = lines.vertices();
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(render::MeshVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBindVertexArray(lineVao);
  // Lines have no instances: the instance attributes read as constants.
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttrib4f(render::kModel0 + column, column == 0, column == 1, column == 2, column == 3);
  // These values belong to the context, not to the vertex array, and are read where an attribute
  // has no array switched on. Scale 1 by 1 leaves the line's texture coordinates as built.
  glVertexAttrib4f(render::kUvScale, 1, 1, 0, 0);
  for (const render::LineGeometry::Draw& draw : lines.draws()) {
    const Material& m = *draw.line->material;
    ShadeMode mode = shadeMode(m.shader);
    if (mode == ShadeMode::Lit) mode = ShadeMode::Unlit;  // a line has no surface to light
    // Lines are drawn as see-through even at full alpha, so they write no depth and are not
    // culled.
    setPassState(mode == ShadeMode::Additive ? Pass::Additive : Pass::Transparent);
    glUniform1i(scene.mode, static_cast<int>(mode));
    glVertexAttrib4f(render::kTint, m.color.r, m.color.g, m.color.b, m.color.a);
    glBindTexture(GL_TEXTURE_2D, textures.texture(m.mainTexture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(draw.first), static_cast<GLsizei>(draw.count));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
}

void GlRenderer::Impl::uploadFontAtlas() {
  // Asking also resets the mark, so call this only when the upload will follow.
  if (!fonts.takeChanged()) return;
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  // The rows are plain bytes without padding, and alignment 1 suits any atlas width. The default
  // of 4 is put back below for other uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, render::FontAtlas::kSize, render::FontAtlas::kSize, GL_RED, GL_UNSIGNED_BYTE,
                  fonts.pixels().data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// The screen may have been resized since the last frame.
void GlRenderer::Impl::placeOverlay() {
  // Rounded to a whole pixel: a screen 800 high gives 266.67, so the box starts at 267 and its
  // text at 275.
  overlayBack.y = std::round(static_cast<float>(Screen::height()) * kOverlayDown);
  overlayText.y = overlayBack.y + kOverlayPadding;
}

void GlRenderer::Impl::drawGui(Stats& stats) {
  // Looked up each frame, so a change of language shows in the next one.
  const auto face = render::FontAtlas::faceForLanguage(Localization::currentLanguage());
  guiGeometry.clear();
  guiGeometry.append(GUI::commands(), textures, fonts, face);
  if (!overlayText.text.empty()) {
    // Appended after the game's own commands, so the figures lie on top of them.
    placeOverlay();
    guiGeometry.append(overlayBack, textures, fonts, face);
    guiGeometry.append(overlayText, textures, fonts, face);
  }
  const auto& vertices = guiGeometry.vertices();
  if (vertices.empty()) return;
  // Comes after the appends, since laying out text is what adds new glyphs to the atlas, and
  // before the draws that read them.
  uploadFontAtlas();
  // The last camera left the scissor on its own rectangle, which would cut the GUI off there.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, Screen::width(), Screen::height());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glUseProgram(gui.id);
  glUniform2f(gui.screen, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  glUniform1i(gui.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(guiVao);
  glBindBuffer(GL_ARRAY_BUFFER, guiBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(render::GuiVertex)), vertices.data(),
               GL_STREAM_DRAW);
  int lastAlphaOnly = -1;
  for (const render::GuiBatch& batch : guiGeometry.batches()) {
    if (batch.count == 0) continue;
    // kFontTexture is a marker, not a texture to bind: it is swapped for the atlas below, and the
    // shader is told to take coverage from it instead of colour.
    const bool font = batch.texture == render::kFontTexture;
    if (static_cast<int>(font) != lastAlphaOnly) glUniform1i(gui.alphaOnly, font ? 1 : 0);
    lastAlphaOnly = font;
    glBindTexture(GL_TEXTURE_2D, font ? fontTexture : batch.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
}

// Needs a current OpenGL context. Returns null when init() fails, after logging it, so the caller
// must check.
std::unique_ptr<GlRenderer> GlRenderer::create(const std::filesystem::path& assetsDir, bool gles) {
  auto impl = std::make_unique<Impl>(assetsDir, gles);
  if (!impl->init()) {
    log::error("the renderer cannot start: its shaders or buffers could not be made");
    return nullptr;
  }
  log::info("renderer: ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", ",
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::render(World& world) {
  stats_ = {};
  // The whole screen is cleared to black first, because the cameras' rectangles may leave parts of
  // it uncovered.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, Screen::width(), Screen::height());
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const DrawRegistry* registry = world.findService<DrawRegistry>();
  // Worked out once, so all cameras of a frame share the same sun, ambient light and fog.
  const SceneLight light = sceneLight(registry);
  Camera::allCameras(impl_->cameras);
  // Render textures come first, so the screen's cameras and the GUI show this frame's picture in
  // them, not the last one's.
  for (Camera* camera : impl_->cameras)
    if (!camera->targetTexture.empty()) impl_->drawIntoTarget(*camera, registry, light, stats_);
  for (Camera* camera : impl_->cameras)
    if (camera->targetTexture.empty()) impl_->drawCamera(*camera, registry, light, stats_);
  impl_->drawGui(stats_);
}

void GlRenderer::setOverlayText(const std::string& text) {
  if (text == impl_->overlayText.text) return;
  impl_->overlayText.text = text;
  const auto lines = static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
  // Padding above and below plus 1.2 times the font size per line: two line breaks make three
  // lines, so 16 + 3 * 21.6 = 80.8 pixels.
  impl_->overlayBack.height = 2 * kOverlayPadding + lines * kOverlayFontSize * 1.2f;
}

// Its y is updated while a frame with overlay text is drawn, so after a resize it is out of date
// until the next such frame.
const GUI::DrawCommand& GlRenderer::overlayBox() const { return impl_->overlayBack; }

// Waits until the GPU has carried out everything sent so far, for instance before timing a frame.
void GlRenderer::finish() const { glFinish(); }

// Reads the framebuffer bound at the moment, which after render() is the screen's. It stalls until
// drawing is done.
render::Image GlRenderer::readFrame() const {
  render::Image image;
  image.width = Screen::width();
  image.height = Screen::height();
  image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // OpenGL returns the bottom row first, while the image has its top row first.
  render::flipRows(image);
  // Sets each fourth byte, at 3, 7, 11 and so on, so the saved picture is opaque whatever alpha
  // the screen holds.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace engine

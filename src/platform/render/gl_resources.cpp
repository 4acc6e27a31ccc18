/*
 * Puts meshes and textures into GL objects on first request and afterwards answers from name maps.
 * A mesh goes from a built-in shape or a file into its own vertex array and is known by an index;
 * its instance attributes stay unpointed until bindInstances aims them into the one shared
 * instance buffer. Textures fall back to a shared white pixel, which both the lookup and the
 * clean-up treat specially. The constructors that make GL objects and both destructors need the GL
 * context current.
 */
#include "platform/render/gl_resources.h"

#include <algorithm>
#include <cstddef>

#include "platform/log/log.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/image_file.h"

namespace engine::render {
namespace {

const void* offsetOf(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Describes MeshVertex to the bound vertex array. The vertex buffer must already be bound to
// GL_ARRAY_BUFFER, because each pointer call records the buffer bound at that moment.
void pointVertexAttributes() {
  constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(MeshVertex, color)));
}

GLuint uploadTexture(const Image& image, bool repeat) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // The minifying filter below reads mip levels; without them the texture would be incomplete and
  // sample as black.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

// Measured from the mesh's origin, not its centre: a farthest vertex at (3, 4, 0) gives 5. No
// vertices give 0.
float radiusOf(const MeshData& data) {
  float r = 0;
  for (const MeshVertex& v : data.vertices) r = std::max(r, glm::length(v.position));
  return r;
}

}  // namespace

MeshCache::MeshCache(std::filesystem::path assetsDir, GLuint instanceBuffer)
    : assetsDir_(std::move(assetsDir)), instanceBuffer_(instanceBuffer) {}

MeshCache::~MeshCache() {
  for (GpuMesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
  }
}

// Hands out an index rather than a pointer, since a later upload can grow meshes_ and move its
// elements; a reference from mesh() is good only until then.
std::uint32_t MeshCache::find(const std::string& name) {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  const std::uint32_t index = upload(load(name));
  byName_.emplace(name, index);
  return index;
}

// Built-in names win over files of the same name. "cube" has to stay built in, as the fallback
// dereferences it directly.
MeshData MeshCache::load(const std::string& name) {
  if (auto shape = builtInMesh(name)) return std::move(*shape);
  MeshFileResult file = readMeshFile(assetsDir_ / "meshes" / (name + ".json"));
  if (file.error.empty()) return std::move(file.mesh);
  log::warning(file.error, "; mesh \"", name, "\" draws as a cube");
  return *builtInMesh("cube");
}

std::uint32_t MeshCache::upload(const MeshData& data) {
  GpuMesh m;
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  m.radius = radiusOf(data);
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  pointVertexAttributes();
  glGenBuffers(1, &m.indexBuffer);
  // The index buffer binding is part of the vertex array's state, so this must happen while m.vao
  // is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // A divisor of 1 steps these attributes once per instance instead of once per vertex.
  for (GLuint a = kModel0; a <= kUvScale; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  meshes_.push_back(m);
  return static_cast<std::uint32_t>(meshes_.size() - 1);
}

void MeshCache::uploadInstances(const std::vector<Instance>& instances) const {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
}

// Starts a batch partway into the buffer by shifting the pointers, so the draw itself needs no
// base instance. With 16-byte vectors an Instance is 96 bytes: firstInstance 10 puts the model
// columns at 960, 976, 992 and 1008, the tint at 1024 and uvScale at 1040. The vertex array stays
// bound for the draw.
void MeshCache::bindInstances(const GpuMesh& mesh, std::size_t firstInstance) const {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
  const std::size_t base = firstInstance * sizeof(Instance);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(kModel0 + column, 4, GL_FLOAT, GL_FALSE, stride, offsetOf(base + column * sizeof(Vec4)));
  glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride, offsetOf(base + offsetof(Instance, tint)));
  glVertexAttribPointer(kUvScale, 4, GL_FLOAT, GL_FALSE, stride, offsetOf(base + offsetof(Instance, uvScale)));
}

// The instance attributes stay disabled here, so the shader reads their current constant values.
// The caller owns the returned array; meshes_ does not hold it.
GLuint MeshCache::makeLooseVertexArray(GLuint vertexBuffer) {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  pointVertexAttributes();
  glBindVertexArray(0);
  return vao;
}

TextureCache::TextureCache(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {
  Image pixel{1, 1, {255, 255, 255, 255}};
  white_ = uploadTexture(pixel, true);
}

TextureCache::~TextureCache() {
  glDeleteTextures(1, &white_);
  for (auto& [path, id] : byPath_)
    if (id != white_) glDeleteTextures(1, &id);
}

std::uint32_t TextureCache::texture(std::string_view path) {
  if (path.empty()) return white_;
  if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
  const std::string key(path);
  ImageResult image;
  if (const Image* made = runtimeImage(key)) image.image = *made;
  else image = readImage(assetsDir_ / key);
  // A failed path is stored with the white id too, so it is neither read nor warned about again.
  GLuint id = white_;
  if (image.error.empty()) id = uploadTexture(image.image, key.rfind("textures/", 0) == 0);
  else log::warning(image.error, "; it draws as a tinted quad");
  byPath_.emplace(key, id);
  return id;
}

void TextureCache::adopt(std::string_view path, GLuint texture) {
  if (auto it = byPath_.find(path); it != byPath_.end()) {
    // Frees the texture being replaced, except the shared white one, which other paths may still
    // use, or the same id adopted again.
    if (it->second != white_ && it->second != texture) glDeleteTextures(1, &it->second);
    it->second = texture;
  } else byPath_.emplace(std::string(path), texture);
}

}  // namespace engine::render

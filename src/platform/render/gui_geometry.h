#pragma once
// The GUI pass's commands as 2D triangles, in their drawing order, grouped
// in batches of consecutive triangles that share a texture. GL-free, so
// that tests can check the shapes. Engine internal.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/font_atlas.h"
#include "platform/gui/gui.h"

namespace engine::render {

// Where a texture asset lives for the renderer (a GL name); 0 is "none".
class TextureSource {
 public:
  virtual ~TextureSource() = default;
  // The texture of an asset path; a missing one gives a white texture.
  virtual std::uint32_t texture(std::string_view path) = 0;
  virtual std::uint32_t white() = 0;
};

struct GuiVertex {
  Vec2 position;  // GUI pixels from the top-left
  Vec2 uv;
  Vec4 color;
};

struct GuiBatch {
  std::uint32_t texture = 0;  // kFontTexture: the glyph atlas
  std::uint32_t first = 0, count = 0;  // vertices
};

inline constexpr std::uint32_t kFontTexture = 0xFFFFFFFFu;

class GuiGeometry {
 public:
  // Offset of the shadow under text, in pixels; it keeps text readable on
  // any scenery.
  static constexpr float kTextShadowOffset = 2;

  // Starts a frame's triangles. Storage is reused: a steady frame allocates nothing.
  void clear();
  // Commands after those appended before; `face` is the current language's default face.
  void append(std::span<const GUI::DrawCommand> commands, TextureSource& textures, FontAtlas& fonts,
              FontAtlas::FaceId face);
  void append(const GUI::DrawCommand& command, TextureSource& textures, FontAtlas& fonts, FontAtlas::FaceId face) {
    add(command, textures, fonts, face);
  }

  const std::vector<GuiVertex>& vertices() const { return vertices_; }
  const std::vector<GuiBatch>& batches() const { return batches_; }

 private:
  void add(const GUI::DrawCommand& command, TextureSource& textures, FontAtlas& fonts, FontAtlas::FaceId face);
  void beginBatch(std::uint32_t texture);
  void rect(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Vec4& color);
  void triangle(const GuiVertex& a, const GuiVertex& b, const GuiVertex& c);
  void filledTexture(const GUI::DrawCommand& command, const Vec4& color);
  void radialFill(const GUI::DrawCommand& command, const Vec4& color);
  void text(const GUI::DrawCommand& command, FontAtlas& fonts, FontAtlas::FaceId face);
  void layoutLines(const GUI::DrawCommand& command, FontAtlas& fonts, FontAtlas::FaceId face);

  struct Line {
    std::size_t begin = 0, end = 0;  // bytes of the text
    float width = 0;
  };
  std::vector<GuiVertex> vertices_;
  std::vector<GuiBatch> batches_;
  std::vector<Line> lines_;
};

// Decodes one UTF-8 character at `i` and moves past it; bad bytes read as U+FFFD.
char32_t nextCodepoint(std::string_view text, std::size_t& i);

}  // namespace engine::render

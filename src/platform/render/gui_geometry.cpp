/*
 * Turns GUI draw commands into coloured, textured triangles and groups them into batches. Each
 * command goes through add, which skips invisible ones, opens or continues a batch for its texture
 * and hands over to the method for its shape; those end in triangle, which counts into the last
 * batch, so beginBatch must come before any vertex. Text is first split into lines_, a scratch
 * list rewritten for each text command, then drawn glyph by glyph. Without a clear between frames
 * the old triangles would stay.
 */
#include "platform/render/gui_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::render {
namespace {

using Kind = GUI::DrawCommand::Kind;
using GUI::FillMethod;
using GUI::TextAnchor;

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// 0 left/top, 0.5 centre, 1 right/bottom.
float horizontalShare(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// Both shares read the anchor as a cell of a 3 by 3 grid stored row by row: value 5 gives 5 % 3 =
// 2, the right edge, and 5 / 3 = 1, the middle row.
float verticalShare(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace

// `i` must be below the text's size. The lead byte tells how many bytes follow and how many of its
// own bits count: C3 A9 gives 3, then 3 << 6 | 0x29 = U+00E9.
char32_t nextCodepoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) > text.size()) return U'\uFFFD';
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call reads it afresh; the lead byte is, so a
    // loop over the text always moves on.
    if ((byte(i) & 0xC0) != 0x80) return U'\uFFFD';
    c = (c << 6) | (byte(i++) & 0x3F);
  }
  return c;
}

void GuiGeometry::clear() {
  vertices_.clear();
  batches_.clear();
}

void GuiGeometry::append(std::span<const GUI::DrawCommand> commands, TextureSource& textures, FontAtlas& fonts,
                         FontAtlas::FaceId face) {
  for (const GUI::DrawCommand& command : commands) add(command, textures, fonts, face);
}

void GuiGeometry::add(const GUI::DrawCommand& command, TextureSource& textures, FontAtlas& fonts, FontAtlas::FaceId face) {
  const Vec4 color = toVec4(command.color);
  if (color.a <= 0) return;
  // Text is exempt: a zero width means no wrapping, and a zero size still gives the anchor a point
  // to align to.
  if (command.kind != Kind::Text && (command.width == 0 || command.height == 0)) return;
  switch (command.kind) {
    case Kind::Quad:
      beginBatch(textures.white());
      return rect({command.x, command.y}, {command.x + command.width, command.y + command.height}, {0, 0}, {1, 1}, color);
    case Kind::Texture:
      beginBatch(textures.texture(command.texture));
      // A full circle is the whole rectangle, which filledTexture draws with two triangles.
      if (command.fillMethod == FillMethod::Radial360 && command.fillAmount < 1) return radialFill(command, color);
      return filledTexture(command, color);
    case Kind::Text:
      return text(command, fonts, face);
  }
}

void GuiGeometry::beginBatch(std::uint32_t texture) {
  // Only the last batch may be extended: joining an earlier one with the same texture would change
  // what is drawn over what.
  if (!batches_.empty() && batches_.back().texture == texture) return;
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  batches_.push_back({texture, first, 0});
}

void GuiGeometry::triangle(const GuiVertex& a, const GuiVertex& b, const GuiVertex& c) {
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  batches_.back().count += 3;
}

void GuiGeometry::rect(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Vec4& color) {
  const GuiVertex a{p0, uv0, color}, b{{p1.x, p0.y}, {uv1.x, uv0.y}, color};
  const GuiVertex c{p1, uv1, color}, d{{p0.x, p1.y}, {uv0.x, uv1.y}, color};
  triangle(a, b, c);
  triangle(a, c, d);
}

// Texture rows run from the top (v = 0) down, as GUI pixels do.
void GuiGeometry::filledTexture(const GUI::DrawCommand& c, const Vec4& color) {
  const float a = c.fillAmount;
  if (a <= 0) return;
  Vec2 p0{c.x, c.y}, p1{c.x + c.width, c.y + c.height}, uv0{0, 0}, uv1{1, 1};
  if (c.fillMethod == FillMethod::Horizontal && a < 1) {
    // Origin 1 fills from the right. Position and uv are cut by the same share, so the picture is
    // cropped, not squeezed: x 10, width 100 and amount 0.25 give p0.x = 85 and uv0.x = 0.75.
    if (c.fillOrigin == 1) {
      p0.x = c.x + c.width * (1 - a);
      uv0.x = 1 - a;
    } else {
      p1.x = c.x + c.width * a;
      uv1.x = a;
    }
  } else if (c.fillMethod == FillMethod::Vertical && a < 1) {
    // Origin 1 fills from the top down, others from the bottom up.
    if (c.fillOrigin == 1) {
      p1.y = c.y + c.height * a;
      uv1.y = a;
    } else {
      p0.y = c.y + c.height * (1 - a);
      uv0.y = 1 - a;
    }
  }
  rect(p0, p1, uv0, uv1, color);
}

// A fan from the centre to the rectangle's edge, from the top round by the
// fill amount. Break points at the corners keep each slice on one edge, so
// the shape is exact.
void GuiGeometry::radialFill(const GUI::DrawCommand& c, const Vec4& color) {
  constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
  const float end = c.fillAmount * kTwoPi;
  if (end <= 0) return;
  const Vec2 centre{c.x + c.width / 2, c.y + c.height / 2}, half{c.width / 2, c.height / 2};
  const float side = c.fillClockwise ? 1.0f : -1.0f;
  const auto edgePoint = [&](float angle) {
    Vec2 d{side * std::sin(angle), -std::cos(angle)};
    // Dividing by the larger component pushes the direction out to the edge of a square from -1 to
    // 1, which `half` stretches to the rectangle. 45 degrees thus hits a corner whatever the
    // proportions.
    d /= std::max(std::fabs(d.x), std::fabs(d.y));
    return GuiVertex{centre + d * half, Vec2(0.5f) + d * 0.5f, color};
  };
  const GuiVertex middle{centre, {0.5f, 0.5f}, color};
  float from = 0;
  // Corners lie at 45, 135, 225 and 315 degrees. An amount of 0.5 ends at 180 and gives the slices
  // 0-45, 45-135 and 135-180.
  for (float corner = kTwoPi / 8; from < end; corner += kTwoPi / 4) {
    const float to = std::min(corner, end);
    triangle(middle, edgePoint(from), edgePoint(to));
    from = to;
  }
}

void GuiGeometry::text(const GUI::DrawCommand& c, FontAtlas& fonts, FontAtlas::FaceId defaultFace) {
  if (c.text.empty() || c.color.a <= 0) return;
  const FontAtlas::FaceId face = fonts.face(c.font, defaultFace);
  beginBatch(kFontTexture);
  layoutLines(c, fonts, face);
  const FontAtlas::LineMetrics m = fonts.metrics(face, c.fontSize);
  const float total = m.lineHeight * static_cast<float>(lines_.size());
  const float top = c.y + (c.height - total) * verticalShare(c.anchor);
  const Vec4 color = toVec4(c.color), shadow{0, 0, 0, c.color.a * 0.6f};
  // All shadows go first, so that no letter's shadow falls on its neighbour.
  for (int pass = 0; pass < 2; ++pass) {
    const float offset = pass == 0 ? kTextShadowOffset : 0;
    for (std::size_t l = 0; l < lines_.size(); ++l) {
      const Line& line = lines_[l];
      const float x = c.x + (c.width - line.width) * horizontalShare(c.anchor);
      const float baseline = top + m.ascent + m.lineHeight * static_cast<float>(l);
      std::size_t i = line.begin;
      float pen = x + offset;
      while (i < line.end) {
        const char32_t cp = nextCodepoint(c.text, i);
        const FontAtlas::Glyph* g = fonts.glyph(face, c.fontSize, cp);
        if (!g) continue;
        if (g->x1 > g->x0)
          rect({pen + g->x0, baseline + offset + g->y0}, {pen + g->x1, baseline + offset + g->y1}, {g->u0, g->v0},
               {g->u1, g->v1}, pass == 0 ? shadow : color);
        pen += g->advance;
      }
    }
  }
}

// Splits the text at line breaks and, when the rectangle has a width, at
// the last space that keeps a line inside it.
void GuiGeometry::layoutLines(const GUI::DrawCommand& c, FontAtlas& fonts, FontAtlas::FaceId face) {
  lines_.clear();
  const std::string_view s = c.text;
  const bool wrap = c.width > 0;
  Line line{0, 0, 0};
  std::size_t lastSpace = std::string_view::npos;
  float widthAtSpace = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t at = i;
    const char32_t cp = nextCodepoint(s, i);
    if (cp == U'\n') {
      line.end = at;
      lines_.push_back(line);
      line = {i, i, 0};
      lastSpace = std::string_view::npos;
      continue;
    }
    const FontAtlas::Glyph* g = fonts.glyph(face, c.fontSize, cp);
    const float advance = g ? g->advance : 0;
    if (isSpace(cp)) {
      lastSpace = at;
      widthAtSpace = line.width;
    }
    // Spaces never start a wrap and may hang past the edge. Requiring some width first lets a
    // glyph wider than the rectangle still be placed, or the loop would not move on.
    if (wrap && line.width + advance > c.width && line.width > 0 && !isSpace(cp)) {
      // With advances of 10 and a width of 50, "abc defg" overflows at e: the line ends at the
      // space with width 30 and reading resumes at d. A space that starts the line does not count,
      // as it would leave an empty line.
      if (lastSpace != std::string_view::npos && lastSpace > line.begin) {
        lines_.push_back({line.begin, lastSpace, widthAtSpace});
        i = lastSpace + 1;
      } else {
        lines_.push_back({line.begin, at, line.width});
        i = at;
      }
      line = {i, i, 0};
      lastSpace = std::string_view::npos;
      continue;
    }
    line.width += advance;
  }
  // Added even when empty, so a text ending in a line break has an empty last line that counts
  // towards the height.
  line.end = s.size();
  lines_.push_back(line);
}

}  // namespace engine::render

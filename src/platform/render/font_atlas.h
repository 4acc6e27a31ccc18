#pragma once
// Glyphs rasterised on demand (stb_truetype) into one 8-bit atlas that the
// renderer keeps as a texture. Faces: DejaVu Sans for Latin text, Noto
// Sans CJK for Japanese and Simplified Chinese (indices 0 and 2 inside its
// collection file), or a
// font file from the game's assets. Engine internal.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/string_map.h"

namespace engine::render {

class FontAtlas {
 public:
  static constexpr int kSize = 2048;  // pixels per side of the atlas

  // A face by number: 0 Latin, 1 Japanese, 2 Simplified Chinese, then
  // asset fonts in the order they were first asked for.
  using FaceId = int;
  static constexpr FaceId kLatin = 0, kJapanese = 1, kChinese = 2;

  explicit FontAtlas(std::filesystem::path assetsDir);
  ~FontAtlas();

  // The default face of a language code ("ja", "zh-CN", anything else Latin).
  static FaceId faceForLanguage(std::string_view code);
  // `font` is an asset path; empty, or one that cannot be read (one
  // warning), gives `fallback`.
  FaceId face(std::string_view font, FaceId fallback);

  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels from the pen on the baseline, y down
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas, 0..1
    float advance = 0;                     // pixels
  };
  // The glyph of `codepoint` at `pixelSize` (rounded to whole pixels),
  // from the face or, when it lacks the character, another face that has
  // it. Null when no face can show it (it then takes no space).
  const Glyph* glyph(FaceId face, float pixelSize, char32_t codepoint);
  struct LineMetrics {
    float ascent = 0, lineHeight = 0;  // pixels
  };
  LineMetrics metrics(FaceId face, float pixelSize);

  // The atlas, kSize x kSize bytes of coverage, and whether it changed since
  // the last call (the renderer then uploads it again).
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  bool takeChanged();

 private:
  struct Face;
  Face* loaded(FaceId id);
  Face* faceWithGlyph(FaceId preferred, char32_t codepoint, int& glyphIndex);
  bool place(int width, int height, int& x, int& y);
  void clear();

  std::filesystem::path assetsDir_;
  std::vector<std::unique_ptr<Face>> faces_;
  StringMap<FaceId> assetFaces_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<std::uint8_t> pixels_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool changed_ = true;
};

}  // namespace engine::render

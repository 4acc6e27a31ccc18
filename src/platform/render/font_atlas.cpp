/*
 * Rasterises glyphs with stb_truetype into a one-byte-per-pixel atlas the first time each is asked
 * for, and remembers where they lie. glyph() tries its cache, finds a face that has the character,
 * reserves room with place() and draws there. Faces load on first use, and a failed load is
 * remembered rather than tried again. When the atlas is full it is emptied whole, so earlier Glyph
 * pointers and texture coordinates stop being valid; takeChanged() tells the renderer to upload
 * it.
 */
#include "platform/render/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/log/log.h"

namespace engine::render {
namespace {

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int kCjkJapaneseFace = 0, kCjkChineseFace = 2;
constexpr int kPadding = 1;          // pixels between glyphs, so filtering never bleeds
constexpr int kMinSize = 4, kMaxSize = 256;  // pixel sizes used

std::uint64_t glyphKey(int face, int size, char32_t codepoint) {
  // Face from bit 48, size in bits 32 to 47, character below: face 1, size 18, 'A' gives
  // 0x0001001200000041. The size is at most 256, so it stays inside its field.
  return (static_cast<std::uint64_t>(face) << 48) | (static_cast<std::uint64_t>(size) << 32) | codepoint;
}

int pixelSizeOf(float size) { return std::clamp(static_cast<int>(std::lround(size)), kMinSize, kMaxSize); }

}  // namespace

struct FontAtlas::Face {
  // stb_truetype keeps a pointer into these bytes instead of copying them, so they must live
  // unchanged as long as `info` is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool ok = false;

  bool load(const std::filesystem::path& file, int index) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), {});
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), index);
    // The offset is negative when the file has no face of that index.
    ok = offset >= 0 && stbtt_InitFont(&info, data.data(), offset) != 0;
    return ok;
  }
  // The pixel size is that of the em square, not of the span from ascent to descent.
  float scale(int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize)); }
};

FontAtlas::FontAtlas(std::filesystem::path assetsDir)
    : assetsDir_(std::move(assetsDir)), pixels_(static_cast<std::size_t>(kSize) * kSize, 0) {
  // Empty slots for the three built-in faces, which loaded() fills on first use; asset fonts are
  // appended and so start at 3.
  faces_.resize(3);
}

// Defined here because Face is incomplete in the header, and destroying the unique_ptrs needs the
// whole type.
FontAtlas::~FontAtlas() = default;

FontAtlas::FaceId FontAtlas::faceForLanguage(std::string_view code) {
  if (code == "ja") return kJapanese;
  if (code == "zh-CN") return kChinese;
  return kLatin;
}

FontAtlas::Face* FontAtlas::loaded(FaceId id) {
  if (id < 0 || id >= static_cast<FaceId>(faces_.size())) return nullptr;
  if (!faces_[static_cast<std::size_t>(id)] && id <= kChinese) {
    auto face = std::make_unique<Face>();
    const bool ok = id == kLatin ? face->load(kLatinFont, 0)
                                 : face->load(kCjkFont, id == kJapanese ? kCjkJapaneseFace : kCjkChineseFace);
    if (!ok)
      log::warning("font ", id == kLatin ? kLatinFont : kCjkFont, " cannot be read: install ",
                   id == kLatin ? "fonts-dejavu-core" : "fonts-noto-cjk", "; its texts fall back to another face");
    // Stored even when loading failed, so the file is tried and the warning given only once; `ok`
    // then makes later calls return null.
    faces_[static_cast<std::size_t>(id)] = std::move(face);
  }
  Face* face = faces_[static_cast<std::size_t>(id)].get();
  return face && face->ok ? face : nullptr;
}

FontAtlas::FaceId FontAtlas::face(std::string_view font, FaceId fallback) {
  if (font.empty()) return fallback;
  if (auto it = assetFaces_.find(font); it != assetFaces_.end()) return it->second < 0 ? fallback : it->second;
  const std::string key(font);
  auto face = std::make_unique<Face>();
  if (!face->load(assetsDir_ / key, 0)) {
    log::warning("font ", key, " cannot be read under ", assetsDir_.string(), ": its texts use the default face");
    // -1 records the failure instead of the fallback itself, since each call may bring a different
    // one.
    assetFaces_[key] = -1;
    return fallback;
  }
  faces_.push_back(std::move(face));
  const FaceId id = static_cast<FaceId>(faces_.size() - 1);
  assetFaces_[key] = id;
  return id;
}

FontAtlas::Face* FontAtlas::faceWithGlyph(FaceId preferred, char32_t codepoint, int& glyphIndex) {
  // Preferred face, then Latin, then Japanese unless Chinese was preferred, then Chinese. Repeated
  // entries only cost another lookup. Glyph index 0 is the font's missing-character glyph, so it
  // counts as not found.
  const FaceId order[] = {preferred, kLatin, preferred == kChinese ? kChinese : kJapanese, kChinese};
  for (FaceId id : order)
    if (Face* f = loaded(id); f && (glyphIndex = stbtt_FindGlyphIndex(&f->info, static_cast<int>(codepoint))) != 0)
      return f;
  return nullptr;
}

const FontAtlas::Glyph* FontAtlas::glyph(FaceId faceId, float pixelSize, char32_t codepoint) {
  const int size = pixelSizeOf(pixelSize);
  // Keyed by the face asked for, not the one that supplied the glyph, so a hit skips the search
  // through the faces.
  const std::uint64_t key = glyphKey(faceId, size, codepoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  int index = 0;
  Face* face = faceWithGlyph(faceId, codepoint, index);
  if (!face) return nullptr;
  const float scale = face->scale(size);
  int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
  stbtt_GetGlyphBitmapBox(&face->info, index, scale, scale, &x0, &y0, &x1, &y1);
  // A space has an empty box: it takes only padding in the atlas, nothing is drawn, and it is
  // cached for its advance.
  const int w = x1 - x0, h = y1 - y0;
  int ax = 0, ay = 0;
  if (!place(w, h, ax, ay)) {
    log::info("glyph atlas full: starting it again");
    clear();
    // The atlas is empty now, so a second failure means the glyph alone is too big for it.
    if (!place(w, h, ax, ay)) return nullptr;
  }
  if (w > 0 && h > 0)
    stbtt_MakeGlyphBitmap(&face->info, &pixels_[static_cast<std::size_t>(ay) * kSize + static_cast<std::size_t>(ax)], w, h,
                          kSize, scale, scale, index);
  changed_ = true;
  const float inv = 1.0f / kSize;
  Glyph g{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1),
          ax * inv, ay * inv, (ax + w) * inv, (ay + h) * inv, advance * scale};
  // Later insertions do not move the map's elements, so the pointer holds until clear() runs.
  return &glyphs_.emplace(key, g).first->second;
}

FontAtlas::LineMetrics FontAtlas::metrics(FaceId faceId, float pixelSize) {
  int index = 0;
  Face* face = faceWithGlyph(faceId, U'A', index);
  const int size = pixelSizeOf(pixelSize);
  // With no face at all, text still gets plausible spacing: at size 18, ascent 14.4 and line
  // height 21.6.
  if (!face) return {static_cast<float>(size) * 0.8f, static_cast<float>(size) * 1.2f};
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
  const float scale = face->scale(size);
  // stb gives the descent as a negative number, so subtracting it adds the part below the
  // baseline.
  return {ascent * scale, (ascent - descent + gap) * scale};
}

// Fills shelves from left to right, each as high as its tallest glyph. At shelfX_ 2040 a glyph 10
// wide needs 2051 of 2048 pixels, so a new shelf starts below. `x` and `y` are written only on
// success.
bool FontAtlas::place(int width, int height, int& x, int& y) {
  if (width + kPadding > kSize || height + kPadding > kSize) return false;
  if (shelfX_ + width + kPadding > kSize) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height + kPadding > kSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height + kPadding);
  return true;
}

void FontAtlas::clear() {
  glyphs_.clear();
  std::fill(pixels_.begin(), pixels_.end(), 0);
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  changed_ = true;
}

bool FontAtlas::takeChanged() {
  const bool was = changed_;
  changed_ = false;
  return was;
}

}  // namespace engine::render

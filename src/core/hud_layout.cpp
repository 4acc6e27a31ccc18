/*
 * Keeps the player's HUD layout as data: looks pieces up, turns them into JSON and back, and
 * stores them per aspect class. Saving splits a layout in two, the pieces under the key of their
 * aspect class and the mirror under one key shared by all classes; loading joins them again. Text
 * from the store is checked in full by decode before any of it is used.
 */
#include "core/hud_layout.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/keys.h"
#include "platform/core/json_parse.h"
#include "platform/log/log.h"

namespace hud {

// Both bounds belong to the narrower class: 3:2 is exactly 1.5 and counts as FourThree, while a
// 20:9 screen, about 2.22, is Wider.
AspectClass aspectClassOf(float widthOverHeight) {
  if (widthOverHeight <= 1.5f) return AspectClass::FourThree;
  if (widthOverHeight <= 1.9f) return AspectClass::SixteenNine;
  return AspectClass::Wider;
}

std::string_view aspectClassName(AspectClass aspect) {
  // There is no default case, so a compiler that checks enum switches can point out a class added
  // later without a name.
  switch (aspect) {
    case AspectClass::FourThree: return "4:3";
    case AspectClass::SixteenNine: return "16:9";
    case AspectClass::Wider: break;
  }
  return "key_hudWider";
}

const Piece& Layout::piece(std::string_view name) const {
  // Shared by every name without an entry, and static so that the returned reference outlives the
  // call.
  static const Piece kUntouched;
  const auto at = pieces.find(std::string(name));
  return at == pieces.end() ? kUntouched : at->second;
}

// Inserts an untouched piece when the name is new, so an entry may exist without any change;
// isDefault and encode therefore compare values, not presence.
Piece& Layout::edit(const std::string& name) { return pieces[name]; }

bool Layout::isDefault() const {
  if (mirrored) return false;
  for (const auto& [name, p] : pieces)
    if (!(p == Piece{})) return false;
  return true;
}

std::string encode(const Layout& layout) {
  nlohmann::json pieces = nlohmann::json::object();
  // Untouched pieces are left out, since a missing name reads back as one.
  for (const auto& [name, p] : layout.pieces)
    if (!(p == Piece{})) pieces[name] = {{"dx", p.dx}, {"dy", p.dy}, {"scale", p.scale}, {"opacity", p.opacity}};
  return nlohmann::json{{"pieces", pieces}}.dump();
}

namespace {

// Reads one number of a piece; false with the reason when it is missing,
// not a finite number or outside lo..hi.
bool readNumber(const nlohmann::json& piece, const std::string& path, const char* field, float lo, float hi,
                float& out, std::string& error) {
  const auto at = piece.find(field);
  if (at == piece.end() || !at->is_number()) {
    error = path + "." + field + ": expected a number";
    return false;
  }
  const double v = at->get<double>();
  // The range is tested on the double, before narrowing, so a huge value such as 1e300 is refused
  // and never reaches the float cast.
  if (!std::isfinite(v) || v < lo || v > hi) {
    error = path + "." + field + ": expected a number within " + std::to_string(lo) + ".." + std::to_string(hi);
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

// Further than this from its place a piece would be off any screen.
constexpr float kMaxShift = 4000;

std::optional<Piece> readPiece(const nlohmann::json& j, const std::string& path, std::string& error) {
  if (!j.is_object()) {
    error = path + ": expected an object";
    return std::nullopt;
  }
  Piece p;
  // All four fields are required, and the || stops at the first bad one, so the error names that
  // field.
  if (!readNumber(j, path, "dx", -kMaxShift, kMaxShift, p.dx, error) ||
      !readNumber(j, path, "dy", -kMaxShift, kMaxShift, p.dy, error) ||
      !readNumber(j, path, "scale", Piece::kMinScale, Piece::kMaxScale, p.scale, error) ||
      !readNumber(j, path, "opacity", Piece::kMinOpacity, Piece::kMaxOpacity, p.opacity, error))
    return std::nullopt;
  return p;
}

}  // namespace

std::optional<Layout> decode(std::string_view text, std::string& error) {
  engine::json_parse::Result parsed = engine::json_parse::parse(text, "HUD layout");
  if (!parsed.doc) {
    error = parsed.error;
    return std::nullopt;
  }
  const nlohmann::json& doc = *parsed.doc;
  // The order matters: operator[] on a const document needs the key to exist, which contains has
  // just established.
  if (!doc.is_object() || !doc.contains("pieces") || !doc["pieces"].is_object()) {
    error = "$.pieces: expected an object";
    return std::nullopt;
  }
  Layout layout;
  for (const auto& [name, j] : doc["pieces"].items()) {
    std::optional<Piece> p = readPiece(j, "$.pieces." + name, error);
    // One bad piece refuses the whole layout, so a caller never gets a partly read one. Names are
    // not checked against the HUD here.
    if (!p) return std::nullopt;
    layout.pieces[name] = *p;
  }
  return layout;
}

namespace {

const keys::StringKey& keyOf(AspectClass aspect) {
  switch (aspect) {
    case AspectClass::FourThree: return keys::HudLayout4x3;
    case AspectClass::SixteenNine: return keys::HudLayout16x9;
    case AspectClass::Wider: break;
  }
  return keys::HudLayoutWide;
}

Layout storedPieces(const keys::StringKey& key) {
  const std::string stored = keys::read(key);
  if (stored.empty()) return {};
  std::string error;
  if (std::optional<Layout> layout = decode(stored, error)) return *layout;
  engine::log::error("stored \"", key.name, "\" is not a HUD layout (", error,
                     "): the scene's own layout is used, and the stored value is kept until a new layout is saved");
  return {};
}

}  // namespace

Layout load(AspectClass aspect) {
  Layout layout = storedPieces(keyOf(aspect));
  // Set after decoding, because the stored pieces carry no mirror.
  layout.mirrored = keys::read(keys::LeftHanded) == 1;
  return layout;
}

void save(AspectClass aspect, const Layout& layout) {
  Layout pieces = layout;
  // isDefault counts the mirror as a change. Clearing it on a copy lets a layout that is only
  // mirrored store an empty string, which storedPieces reads as the default.
  pieces.mirrored = false;
  keys::write(keyOf(aspect), pieces.isDefault() ? std::string() : encode(pieces));
  // Written whatever the aspect class, so saving one class's layout sets the hand for the others
  // too.
  keys::write(keys::LeftHanded, layout.mirrored ? 1 : 0);
}

}  // namespace hud

#pragma once
// The player's own placing of the battle HUD: per piece (a button, a
// counter or a joystick zone, by its object name) how far it moved from
// where the scene puts it, how big and how opaque it is, and whether the
// whole HUD is mirrored for the left hand. One layout is kept per screen
// aspect class, so a phone and a tablet each keep theirs; the mirror is
// one setting for all of them ("LeftHanded").

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hud {

enum class AspectClass { FourThree, SixteenNine, Wider };

// 4:3 up to 1.5 (3:2 included), 16:9 up to 1.9 (16:10 and 16:9 phones), wider beyond.
AspectClass aspectClassOf(float widthOverHeight);
// "4:3", "16:9", or for the wider class the text key of its name.
std::string_view aspectClassName(AspectClass aspect);

struct Piece {
  static constexpr float kMinScale = 0.5f, kMaxScale = 2;
  static constexpr float kMinOpacity = 0.2f, kMaxOpacity = 1;  // never fades out of sight

  float dx = 0, dy = 0;  // canvas units (720 to the screen height), right and down
  float scale = 1;       // of its size, kMinScale..kMaxScale
  float opacity = 1;     // multiplies its alpha, kMinOpacity..kMaxOpacity

  friend bool operator==(const Piece&, const Piece&) = default;
};

struct Layout {
  bool mirrored = false;               // left-handed: the two halves swap
  std::map<std::string, Piece> pieces;  // absent: as the scene puts it

  const Piece& piece(std::string_view name) const;
  Piece& edit(const std::string& name);
  bool isDefault() const;
  friend bool operator==(const Layout&, const Layout&) = default;
};

// The stored form of the pieces, a small JSON object; decode refuses a text that is not
// such an object with "<json path>: <reason>" in `error`.
std::string encode(const Layout& layout);
std::optional<Layout> decode(std::string_view text, std::string& error);

// The layout kept for `aspect`, with the mirror; a damaged stored value is
// reported and read as the default, and stays stored until the player
// saves a new one.
Layout load(AspectClass aspect);
void save(AspectClass aspect, const Layout& layout);

}  // namespace hud

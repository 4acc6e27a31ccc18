#pragma once
// Puts the HUD's pieces where a layout (hud_layout.h) says: the battle's
// HUD and the layout editor's stand-ins both go through here, so what the
// editor shows is what the battle does. Each handle remembers where the
// scene put its piece, and every apply starts again from there.

#include <string>
#include <utility>
#include <vector>

#include "core/hud_layout.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/input/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace hud {

inline constexpr float kCanvasHeight = 720;  // canvas units to the screen height (the HUD follows the height)

struct RectPlace {
  engine::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  engine::Vec2 anchoredPosition{0, 0}, sizeDelta{100, 100};
  engine::ui::RectOffset offsetMin, offsetMax;
};

// A joystick's zone: the fields of engine::input::Joystick that a layout moves.
struct StickPlace {
  engine::Vec2 regionMin{0, 0}, regionMax{1, 1};  // 0..1 of the screen
  engine::Vec2 restAnchor{0, 1}, restOffset{0, 0};
  float radius = 0.14f;  // screen heights
};

// Moved by (dx, dy), grown about its pivot, then, mirrored, reflected
// about the screen's vertical middle line.
RectPlace place(const RectPlace& original, const Piece& piece, bool mirrored);
// The same for a zone on a screen of `aspect` (width / height); the region
// is grown about its centre and kept on the screen.
StickPlace place(const StickPlace& original, const Piece& piece, bool mirrored, float aspect);

// One HUD piece: a widget with its children's images and texts.
class PieceHandle {
 public:
  explicit PieceHandle(engine::ui::RectTransform& rect);
  const std::string& name() const { return name_; }
  void apply(const Piece& piece, bool mirrored);
  engine::ui::RectTransform* rect() const { return rect_.get(); }

 private:
  void collectAlphas(engine::GameObject& object);

  engine::Ref<engine::ui::RectTransform> rect_;
  std::string name_;
  RectPlace original_;
  std::vector<std::pair<engine::Ref<engine::ui::Image>, float>> images_;  // with the scene's alpha
  std::vector<std::pair<engine::Ref<engine::ui::Text>, float>> texts_;
};

// One joystick zone.
class StickHandle {
 public:
  explicit StickHandle(engine::input::Joystick& stick);
  const std::string& name() const { return name_; }
  void apply(const Piece& piece, bool mirrored, float aspect);
  engine::input::Joystick* stick() const { return stick_.get(); }

 private:
  engine::Ref<engine::input::Joystick> stick_;
  std::string name_;
  StickPlace original_;
  float appliedScale_ = 1;  // of the radius, by the last apply
};

// Every handle of a HUD, applied together.
struct PieceSet {
  std::vector<PieceHandle> pieces;
  std::vector<StickHandle> sticks;

  void apply(const Layout& layout, float aspect);
};

}  // namespace hud

#include "menus/screens/hud_layout_editor.h"

#include <algorithm>

#include "platform/device/screen.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"
#include "platform/text/localization.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

ENGINE_REFLECT(HudLayoutEditor) {
  r.field("pieces", &HudLayoutEditor::pieces);
  r.field("sticks", &HudLayoutEditor::sticks);
  r.field("ref_toolbar", &HudLayoutEditor::ref_toolbar);
  r.field("ref_title", &HudLayoutEditor::ref_title);
  r.op("Mirror", &HudLayoutEditor::Mirror);
  r.op("ResetLayout", &HudLayoutEditor::ResetLayout);
  r.op("Bigger", &HudLayoutEditor::Bigger);
  r.op("Smaller", &HudLayoutEditor::Smaller);
  r.op("Fainter", &HudLayoutEditor::Fainter);
  r.op("Bolder", &HudLayoutEditor::Bolder);
  r.op("Done", &HudLayoutEditor::Done);
}

namespace {

using engine::Vec2;

// Null when there is no current UI system or it has no placement for the object; callers treat
// that as not hit or not drawn.
const engine::ui::Placed* placed(const engine::Component& c) {
  engine::ui::UiSystem* ui = engine::ui::UiSystem::current();
  return ui ? ui->find(c.gameObject()) : nullptr;
}

bool under(const engine::Component& c, Vec2 screenPoint) {
  const engine::ui::Placed* p = placed(c);
  return p && p->rect.contains(screenPoint);
}

// The Wider class name is a text key and needs translating; the other names are shown as they are.
std::string aspectLabel(hud::AspectClass aspect) {
  const std::string_view name = hud::aspectClassName(aspect);
  return aspect == hud::AspectClass::Wider ? engine::Localization::text(name) : std::string(name);
}

// The ring's sprite draws the joystick's radius at 0.92 of its half side.
constexpr float kRingSpriteScale = 1.0f / 0.92f;

}  // namespace

void HudLayoutEditor::OnEnable() {
  if (set_.pieces.empty() && set_.sticks.empty()) takeHandles();
  aspect_ = hud::aspectClassOf(engine::Screen::aspect());
  layout_ = hud::load(aspect_);
  // Selection and drag belong to one showing; a finger id kept from the last one would block new
  // drags, since Update begins a drag only while dragTouch_ is empty.
  selected_.clear();
  dragTouch_.reset();
  showTitle();
  refresh();
}

// Where the scene put the stand-ins is the layout's default.
void HudLayoutEditor::takeHandles() {
  for (auto& rect : pieces)
    if (rect) set_.pieces.emplace_back(*rect);
  for (auto& stick : sticks)
    if (stick) set_.sticks.emplace_back(*stick);
}

void HudLayoutEditor::showTitle() {
  if (ref_title)
    ref_title->text = engine::Localization::text("key_hudLayout") + "  (" + aspectLabel(aspect_) + ")";
}

void HudLayoutEditor::refresh() {
  // Must come before showZone, which draws from the joystick fields as the layout leaves them.
  set_.apply(layout_, engine::Screen::aspect());
  for (auto& stick : sticks)
    if (stick) showZone(*stick);
}

// The zone object spans the joystick's region; its "Ring" sits where the
// stick rests, at the stick's size.
void HudLayoutEditor::showZone(const engine::input::Joystick& stick) {
  auto* zone = stick.gameObject().getComponent<engine::ui::RectTransform>();
  if (!zone) return;
  // Anchors on the region's corners with zero offsets make the zone cover exactly that part of its
  // parent.
  zone->anchorMin = stick.regionMin;
  zone->anchorMax = stick.regionMax;
  zone->offsetMin = {{0, 0}, true};
  zone->offsetMax = {{0, 0}, true};
  if (auto* image = stick.gameObject().getComponent<engine::ui::Image>()) image->color.a = 0.25f * stick.opacity;
  const engine::Transform& t = stick.gameObject().transform();
  if (t.childCount() == 0) return;
  engine::GameObject& ring = t.child(0).gameObject();
  auto* ringRect = ring.getComponent<engine::ui::RectTransform>();
  if (!ringRect) return;
  const float aspect = engine::Screen::aspect();
  // restOffset is measured in screen heights, so x is divided by the aspect to become a share of
  // the width: at aspect 2, an offset of 0.2 is 0.1 of the width. The sign of y turns because the
  // offset and the anchors count it in opposite directions.
  const Vec2 rest = stick.restAnchor + Vec2(stick.restOffset.x / aspect, -stick.restOffset.y);  // 0..1 of the screen
  // The floor keeps the division below finite for a region of no width or height.
  const Vec2 span = glm::max(stick.regionMax - stick.regionMin, Vec2(1e-3f));
  // From a share of the screen to a share of the zone: a rest x of 0.125 in a region from 0 to 0.5
  // gives an anchor of 0.25.
  ringRect->anchorMin = ringRect->anchorMax = (rest - stick.regionMin) / span;
  ringRect->pivot = {0.5f, 0.5f};
  ringRect->anchoredPosition = {0, 0};
  // The diameter in canvas units, enlarged so that the circle drawn inside the sprite, not the
  // sprite's edge, matches the radius.
  const float side = 2 * stick.radius * hud::kCanvasHeight * kRingSpriteScale;
  ringRect->sizeDelta = {side, side};
  if (auto* image = ring.getComponent<engine::ui::Image>()) image->color.a = 0.6f * stick.opacity;
}

bool HudLayoutEditor::onToolbar(Vec2 screenPoint) const { return ref_toolbar && under(*ref_toolbar, screenPoint); }

// The topmost piece under the point: the pieces draw over the zones.
std::string HudLayoutEditor::pieceAt(Vec2 screenPoint) const {
  // Walked from the back, so of two overlapping pieces the later in the list wins.
  for (auto it = set_.pieces.rbegin(); it != set_.pieces.rend(); ++it)
    if (it->rect() && under(*it->rect(), screenPoint)) return it->name();
  for (auto it = set_.sticks.rbegin(); it != set_.sticks.rend(); ++it)
    if (it->stick() && under(*it->stick(), screenPoint)) return it->name();
  return {};
}

void HudLayoutEditor::Update() {
  engine::input::Input* in = engine::input::Input::current();
  if (!in) return;
  for (const engine::input::Touch& t : in->touches()) {
    // One finger drags at a time: other touches are passed over until this one lifts. The
    // selection outlives the drag, so the toolbar can then act on the piece.
    if (dragTouch_ == t.id) {
      // An empty dragTouch_ equals no id, so this branch is reached only after a piece was hit,
      // and drag can rely on selected_ being set.
      if (t.isOver()) dragTouch_.reset();
      else if (t.delta != Vec2(0, 0)) drag(t.delta);
    } else if (!dragTouch_ && t.phase == engine::input::Phase::Began && !onToolbar(t.startPosition)) {
      // Without the toolbar test above, a tap on a button could also select a piece lying beneath
      // it.
      if (std::string name = pieceAt(t.startPosition); !name.empty()) {
        selected_ = std::move(name);
        dragTouch_ = t.id;
      }
    }
  }
}

// A finger's move in screen pixels, as the layout's canvas units; mirrored,
// the piece's own x runs the other way.
void HudLayoutEditor::drag(Vec2 screenDelta) {
  const auto* canvas = gameObject().getComponentInParent<engine::ui::Canvas>();
  const float perUnit = canvas ? canvas->scale() : static_cast<float>(engine::Screen::height()) / hud::kCanvasHeight;
  hud::Piece& piece = layout_.edit(selected_);
  // At a canvas scale of 1.5, a move of 30 pixels to the right adds 20 units to dx, or takes 20
  // away when mirrored. Adding each frame's delta keeps the piece under the finger wherever it was
  // grabbed.
  piece.dx += (layout_.mirrored ? -screenDelta.x : screenDelta.x) / perUnit;
  piece.dy += screenDelta.y / perUnit;
  refresh();
}

void HudLayoutEditor::resizeSelected(float factor) {
  if (selected_.empty()) return;
  hud::Piece& piece = layout_.edit(selected_);
  // Scaling by a factor lets Smaller undo Bigger: 1 goes to 1.15 and back to 1, unless a limit cut
  // one of the steps short.
  piece.scale = std::clamp(piece.scale * factor, hud::Piece::kMinScale, hud::Piece::kMaxScale);
  refresh();
}

void HudLayoutEditor::fadeSelected(float step) {
  if (selected_.empty()) return;
  hud::Piece& piece = layout_.edit(selected_);
  piece.opacity = std::clamp(piece.opacity + step, hud::Piece::kMinOpacity, hud::Piece::kMaxOpacity);
  refresh();
}

void HudLayoutEditor::Mirror() {
  layout_.mirrored = !layout_.mirrored;
  refresh();
}

void HudLayoutEditor::ResetLayout() {
  // Clears the mirror along with the piece edits. The stored layout stays as it was until Done.
  layout_ = {};
  refresh();
}

void HudLayoutEditor::Bigger() { resizeSelected(kScaleStep); }
void HudLayoutEditor::Smaller() { resizeSelected(1 / kScaleStep); }
void HudLayoutEditor::Fainter() { fadeSelected(-kOpacityStep); }
void HudLayoutEditor::Bolder() { fadeSelected(kOpacityStep); }

void HudLayoutEditor::Done() {
  // Saved under the class read in OnEnable, the one this layout was loaded for.
  hud::save(aspect_, layout_);
  gameObject().setActive(false);
}

// A frame round the selected piece.
void HudLayoutEditor::OnGUI() {
  if (selected_.empty()) return;
  const engine::Component* target = nullptr;
  for (const hud::PieceHandle& p : set_.pieces)
    if (p.name() == selected_) target = p.rect();
  for (const hud::StickHandle& s : set_.sticks)
    if (s.name() == selected_) target = s.stick();
  // Looked up on each draw, so the frame follows the piece through drags and resizes.
  const engine::ui::Placed* p = target ? placed(*target) : nullptr;
  if (!p) return;
  const engine::ui::Rect r = p->rect;
  constexpr float kLine = 3;
  const engine::Color yellow{1, 0.85f, 0.1f, 1};
  // Four strips along the inside of the rectangle; the bottom and right ones step back by kLine so
  // as not to stick out.
  engine::GUI::drawQuad(r.x, r.y, r.width, kLine, yellow);
  engine::GUI::drawQuad(r.x, r.y + r.height - kLine, r.width, kLine, yellow);
  engine::GUI::drawQuad(r.x, r.y, kLine, r.height, yellow);
  engine::GUI::drawQuad(r.x + r.width - kLine, r.y, kLine, r.height, yellow);
}

/*
 * Computes where a layout puts HUD widgets and joystick zones, and writes the result to the live
 * objects. The two place functions are pure arithmetic on an original placement; the handles
 * capture that original when constructed and feed it in on each apply, so moves do not add up.
 * Handles must therefore be made before a layout has moved their objects. PieceSet looks up each
 * handle's piece by name and applies the lot with one shared mirror flag.
 */
#include "core/hud_placement.h"

#include <algorithm>

#include "platform/scene/game_object.h"

namespace hud {

using engine::Vec2;

namespace {

float mirrorX(float x) { return 1 - x; }

// A span [lo, hi] of 0..1 across the screen's width, reflected about its middle.
void mirrorSpan(float& lo, float& hi) {
  // The ends trade places so that lo stays the smaller: 0.7..1 becomes 0..0.3.
  const float oldLo = lo;
  lo = mirrorX(hi);
  hi = mirrorX(oldLo);
}

// Offsets are distances, not fractions, so they change sign as well as trading sides: x of 10 and
// -30 becomes 30 and -10.
void mirrorOffsets(engine::ui::RectOffset& min, engine::ui::RectOffset& max) {
  const float minX = min.value.x;
  min.value.x = -max.value.x;
  max.value.x = -minX;
}

// Slides [lo, hi] of one axis back inside 0..1 (cut to 0..1 if larger);
// one already inside is left exactly as it is.
void keepOnScreen(float& lo, float& hi) {
  if (hi - lo >= 1) {
    lo = 0;
    hi = 1;
  } else if (lo < 0) {
    // The far end moves by the same amount, which keeps the size: -0.1..0.3 becomes 0..0.4.
    hi -= lo;
    lo = 0;
  } else if (hi > 1) {
    lo -= hi - 1;
    hi = 1;
  }
}

}  // namespace

RectPlace place(const RectPlace& original, const Piece& piece, bool mirrored) {
  RectPlace r = original;
  r.anchoredPosition += Vec2(piece.dx, piece.dy);
  r.sizeDelta *= piece.scale;
  // Moving both offsets by the same amount shifts the rectangle without resizing it.
  if (r.offsetMin.set || r.offsetMax.set) {
    r.offsetMin.value += Vec2(piece.dx, piece.dy);
    r.offsetMax.value += Vec2(piece.dx, piece.dy);
  }
  if (!mirrored) return r;
  // Mirroring comes last, so dx is always meant for the unmirrored HUD: a piece moved right by 20
  // ends up 20 further left when mirrored.
  mirrorSpan(r.anchorMin.x, r.anchorMax.x);
  r.pivot.x = mirrorX(r.pivot.x);
  r.anchoredPosition.x = -r.anchoredPosition.x;
  mirrorOffsets(r.offsetMin, r.offsetMax);
  return r;
}

StickPlace place(const StickPlace& original, const Piece& piece, bool mirrored, float aspect) {
  StickPlace s = original;
  const Vec2 shiftHeights = Vec2(piece.dx, piece.dy) / kCanvasHeight;
  // Canvas units measure height, but the region's x is a fraction of the width, hence the division
  // by aspect. On a screen of aspect 2, a dx of 72 is 0.1 heights and 0.05 of the width. The lower
  // bound avoids dividing by zero.
  const Vec2 shift{shiftHeights.x / std::max(aspect, 0.01f), shiftHeights.y};  // 0..1 of the screen
  // A region 0.4 wide at scale 1.5 gains 0.1 on each side and becomes 0.6 wide; a scale below 1
  // makes this negative and shrinks it.
  const Vec2 grow = (s.regionMax - s.regionMin) * (0.5f * (piece.scale - 1));  // each side
  s.regionMin += shift - grow;
  s.regionMax += shift + grow;
  keepOnScreen(s.regionMin.x, s.regionMax.x);
  keepOnScreen(s.regionMin.y, s.regionMax.y);
  s.restOffset += Vec2(shiftHeights.x, -shiftHeights.y);  // the offset's y points up
  s.radius *= piece.scale;
  if (!mirrored) return s;
  mirrorSpan(s.regionMin.x, s.regionMax.x);
  s.restAnchor.x = mirrorX(s.restAnchor.x);
  s.restOffset.x = -s.restOffset.x;
  return s;
}

PieceHandle::PieceHandle(engine::ui::RectTransform& rect)
    : rect_(rect),
      name_(rect.gameObject().name()),
      original_{rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition, rect.sizeDelta, rect.offsetMin,
                rect.offsetMax} {
  collectAlphas(rect.gameObject());
}

// Walks the whole subtree, the piece itself included. Widgets added under it after construction
// are not recorded, so they do not follow its opacity.
void PieceHandle::collectAlphas(engine::GameObject& object) {
  if (auto* image = object.getComponent<engine::ui::Image>()) images_.emplace_back(image, image->color.a);
  if (auto* text = object.getComponent<engine::ui::Text>()) texts_.emplace_back(text, text->color.a);
  const engine::Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) collectAlphas(t.child(i).gameObject());
}

void PieceHandle::apply(const Piece& piece, bool mirrored) {
  if (!rect_) return;
  const RectPlace r = place(original_, piece, mirrored);
  rect_->anchorMin = r.anchorMin;
  rect_->anchorMax = r.anchorMax;
  rect_->pivot = r.pivot;
  rect_->anchoredPosition = r.anchoredPosition;
  rect_->sizeDelta = r.sizeDelta;
  rect_->offsetMin = r.offsetMin;
  rect_->offsetMax = r.offsetMax;
  // Multiplies the recorded alpha, not the current one, so repeated applies do not fade the piece
  // further. A reference whose widget is gone is skipped.
  for (auto& [image, alpha] : images_)
    if (image) image->color.a = alpha * piece.opacity;
  for (auto& [text, alpha] : texts_)
    if (text) text->color.a = alpha * piece.opacity;
}

StickHandle::StickHandle(engine::input::Joystick& stick)
    : stick_(stick),
      name_(stick.gameObject().name()),
      original_{stick.regionMin, stick.regionMax, stick.restAnchor, stick.restOffset, stick.radius} {}

void StickHandle::apply(const Piece& piece, bool mirrored, float aspect) {
  if (!stick_) return;
  const StickPlace s = place(original_, piece, mirrored, aspect);
  stick_->regionMin = s.regionMin;
  stick_->regionMax = s.regionMax;
  stick_->restAnchor = s.restAnchor;
  stick_->restOffset = s.restOffset;
  // Scaled from what it is now, as the stick-size option may have grown it too.
  stick_->radius *= piece.scale / appliedScale_;
  appliedScale_ = piece.scale;
  stick_->opacity = piece.opacity;
}

void PieceSet::apply(const Layout& layout, float aspect) {
  for (PieceHandle& p : pieces) p.apply(layout.piece(p.name()), layout.mirrored);
  for (StickHandle& s : sticks) s.apply(layout.piece(s.name()), layout.mirrored, aspect);
}

}  // namespace hud

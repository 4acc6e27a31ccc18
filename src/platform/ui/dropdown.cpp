/*
 * Keeps the chosen index, the caption and the open list in step. A tap or a call from code ends in
 * setValueWithoutNotify, which clamps the index and refreshes the caption; setValue adds the
 * bindings. itemAt and drawList both take their rows from itemRect, so the row that is drawn is
 * the row that is hit.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/render/gui.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/ui/widgets.h"

namespace engine::ui {

namespace {
constexpr float kTextInset = 12;  // canvas units between a row's left edge and its text
}

ENGINE_REFLECT(Dropdown) {
  r.field("options", &Dropdown::options);
  r.field("value", &Dropdown::value_);
  r.field("captionText", &Dropdown::captionText);
  r.field("onValueChanged", &Dropdown::onValueChanged);
  r.field("listColor", &Dropdown::listColor);
  r.field("selectedColor", &Dropdown::selectedColor);
  r.field("itemTextColor", &Dropdown::itemTextColor);
  r.field("itemFontSize", &Dropdown::itemFontSize);
}

void Dropdown::setValue(int index) {
  const int before = value_;
  setValueWithoutNotify(index);
  // Compares the index after clamping: with three options and the last one chosen, setValue(9)
  // stays at 2 and runs nothing.
  if (value_ != before) runBindings(onValueChanged, gameObject().name(), value_);
}

void Dropdown::setValueWithoutNotify(int index) {
  const int last = static_cast<int>(options.size()) - 1;
  // With no options `last` is -1; the max keeps the upper bound from falling below the lower,
  // which std::clamp does not allow, and the index becomes 0.
  value_ = std::clamp(index, 0, std::max(last, 0));
  showCaption();
}

void Dropdown::show() { expanded_ = !options.empty() && isInteractable(); }

Rect Dropdown::itemRect(const Rect& own, int index) {
  // The + 1 skips the dropdown's own height: at y 100 and height 40, row 0 starts at 140 and row 1
  // at 180.
  return {own.x, own.y + own.height * static_cast<float>(index + 1), own.width, own.height};
}

int Dropdown::itemAt(Vec2 at, const Rect& own) const {
  if (!expanded_) return -1;
  for (int i = 0; i < static_cast<int>(options.size()); ++i)
    if (itemRect(own, i).contains(at)) return i;
  return -1;
}

void Dropdown::drawList(const Rect& own, float scale) const {
  if (!expanded_) return;
  const float rows = static_cast<float>(options.size());
  GUI::drawQuad(own.x, own.y + own.height, own.width, own.height * rows, listColor);
  const GUI::TextStyle style{.font = {}, .size = static_cast<float>(itemFontSize) * scale, .anchor = GUI::TextAnchor::MiddleLeft,
                             .color = itemTextColor};
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    const Rect row = itemRect(own, i);
    // Drawn after the list's background and before the row's text, so it covers the one and not
    // the other.
    if (i == value_) GUI::drawQuad(row.x, row.y, row.width, row.height, selectedColor);
    const float inset = kTextInset * scale;
    GUI::drawText(row.x + inset, row.y, row.width - inset, row.height, options[static_cast<std::size_t>(i)], style);
  }
}

void Dropdown::pointerUp(Vec2 at, const Rect& rect) {
  if (const int row = itemAt(at, rect); row >= 0) {
    // Closed before the bindings run, so they see a closed list, and one that opens it again is
    // not undone.
    hide();
    setValue(row);
    return;
  }
  if (!rect.contains(at)) return;
  if (expanded_) hide();
  else show();
}

void Dropdown::showCaption() {
  if (!captionText || options.empty()) return;
  // The scene writes value_ directly, without setValue's clamp, so the index is clamped again
  // before it is used.
  captionText->text = options[static_cast<std::size_t>(std::clamp(value_, 0, static_cast<int>(options.size()) - 1))];
}

}  // namespace engine::ui

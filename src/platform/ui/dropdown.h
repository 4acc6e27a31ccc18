#pragma once
// A dropdown: shows the chosen option in its caption; a tap opens the list
// of options under it, a tap on an option chooses it and closes the list,
// a tap anywhere else closes it.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/binding.h"
#include "platform/ui/selectable.h"

namespace engine::ui {

class Text;

class Dropdown : public Selectable {
  ENGINE_COMPONENT(Dropdown, Selectable)
  std::vector<std::string> options;  // UTF-8, shown as they come
  Ref<Text> captionText;             // shows the chosen option
  // Run when the choice changes; a binding without an argument of its own
  // gets the new index (an int).
  std::vector<ClickBinding> onValueChanged;
  // The open list: one row per option, each as tall as the dropdown.
  Color listColor{0.12f, 0.12f, 0.14f, 0.95f};
  Color selectedColor{0.30f, 0.45f, 0.70f, 1};
  Color itemTextColor{1, 1, 1, 1};
  int itemFontSize = 24;  // canvas units

  int value() const { return value_; }
  // Clamped to the options; runs onValueChanged when it changes.
  void setValue(int index);
  // The same without running onValueChanged (showing a stored choice).
  void setValueWithoutNotify(int index);
  bool isExpanded() const { return expanded_; }
  void show();
  void hide() { expanded_ = false; }

  // Row `index` of the open list, under the dropdown at `own` (screen pixels).
  static Rect itemRect(const Rect& own, int index);
  // The row under `at`, or -1.
  int itemAt(Vec2 at, const Rect& own) const;
  void drawList(const Rect& own, float scale) const;

  void Start() override { showCaption(); }
  void OnDisable() override { hide(); }

 protected:
  void pointerUp(Vec2 at, const Rect& rect) override;

 private:
  void showCaption();

  int value_ = 0;  // scene field "value"
  bool expanded_ = false;
};

}  // namespace engine::ui

#pragma once
// A one-line text field: a tap starts editing (the system's text input,
// the on-screen keyboard on a phone), typed text is added, Backspace takes
// off the last character, and Return or a tap elsewhere ends the edit and
// runs onEndEdit with the text.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/binding.h"
#include "platform/ui/selectable.h"

namespace engine::ui {

class Text;

class InputField : public Selectable {
  ENGINE_COMPONENT(InputField, Selectable)
  Ref<Text> textComponent;     // shows the text (and a caret while editing)
  std::string text;            // UTF-8
  int characterLimit = 16;     // characters (not bytes); 0: no limit
  // Run when an edit ends; a binding without an argument of its own gets
  // the text (a string).
  std::vector<ClickBinding> onEndEdit;

  bool isEditing() const { return editing_; }
  void beginEdit();
  void endEdit();

  void Update() override;
  void OnDisable() override;

 protected:
  void pointerUp(Vec2 at, const Rect& rect) override { beginEdit(); }

 private:
  void type(const std::string& utf8);
  void eraseLast();
  void show();

  bool editing_ = false;
  std::int64_t editStartFrame_ = 0;
};

// Characters (UTF-8 code points) in `utf8`.
std::size_t countCharacters(const std::string& utf8);

}  // namespace engine::ui

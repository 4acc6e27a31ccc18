/*
 * Runs a one-line edit: beginEdit asks for the system's text input, Update feeds typed text and
 * Backspace into `text`, and endEdit gives the input up and runs the bindings. editing_ guards
 * both ends, so a repeated call to either does nothing. Outside an edit Update still copies `text`
 * to the text component, so a change made by code shows up.
 */
#include "platform/ui/input_field.h"

#include "platform/input/input.h"
#include "platform/scene/reflect.h"
#include "platform/ui/widgets.h"

namespace engine::ui {

ENGINE_REFLECT(InputField) {
  r.field("textComponent", &InputField::textComponent);
  r.field("text", &InputField::text);
  r.field("characterLimit", &InputField::characterLimit);
  r.field("onEndEdit", &InputField::onEndEdit);
}

namespace {
// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so counting the other bytes
// counts characters.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
constexpr double kCaretBlinkSeconds = 0.5;  // real time each way
}  // namespace

std::size_t countCharacters(const std::string& utf8) {
  std::size_t n = 0;
  for (char c : utf8) n += !isContinuationByte(c);
  return n;
}

void InputField::beginEdit() {
  if (editing_ || !isInteractable()) return;
  editing_ = true;
  editStartFrame_ = Time::frameCount();
  if (input::Input* in = input::Input::current()) in->setTextInputWanted(true);
  show();
}

void InputField::endEdit() {
  if (!editing_) return;
  // Cleared before the bindings run: if one disables this field, OnDisable calls endEdit again and
  // it returns at once.
  editing_ = false;
  if (input::Input* in = input::Input::current()) in->setTextInputWanted(false);
  show();
  runBindings(onEndEdit, gameObject().name(), Value(text));
}

void InputField::OnDisable() { endEdit(); }

void InputField::Update() {
  if (!editing_) return show();
  input::Input* in = input::Input::current();
  if (!in) return;
  type(in->typedText());
  if (in->keyPressed(input::Key::Backspace)) eraseLast();
  // Touches in the starting frame and the one after are ignored, so the tap that opened the field
  // cannot close it: an edit begun in frame 100 can be ended by a touch from frame 102 on.
  const bool tappedElsewhere = Time::frameCount() > editStartFrame_ + 1 &&
                               !in->touches().empty() && in->touches().front().phase == input::Phase::Began;
  if (in->keyPressed(input::Key::Return) || tappedElsewhere) return endEdit();
  show();
}

void InputField::type(const std::string& utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t end = i + 1;
    while (end < utf8.size() && isContinuationByte(utf8[end])) ++end;
    const bool control = static_cast<unsigned char>(utf8[i]) < 0x20 || utf8[i] == 0x7f;
    // Counted anew for each character, since `text` grows in this loop: with a limit of 16 and 15
    // present, typing "ab" adds only the "a".
    const bool full = characterLimit > 0 && countCharacters(text) >= static_cast<std::size_t>(characterLimit);
    if (!control && !full) text.append(utf8, i, end - i);
    i = end;
  }
}

// Takes off a whole character: for the bytes E2 82 AC the loop drops AC and 82, and the last line
// drops E2.
void InputField::eraseLast() {
  while (!text.empty() && isContinuationByte(text.back())) text.pop_back();
  if (!text.empty()) text.pop_back();
}

void InputField::show() {
  if (!textComponent) return;
  const bool caretOn = editing_ && static_cast<long>(Time::realtimeSinceStartup() / kCaretBlinkSeconds) % 2 == 0;
  // The caret goes only into the shown copy, never into `text`.
  textComponent->text = caretOn ? text + "|" : text;
}

}  // namespace engine::ui

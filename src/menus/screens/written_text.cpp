/*
 * Writes a localized text into a label and repeats it whenever UI_Theme's language event is
 * raised.
 */
#include "menus/screens/written_text.h"

#include <utility>

#include "menus/screens/ui_theme.h"
#include "platform/text/localization.h"

// The listener captures this object's address, so it must be off the event before the object is
// gone.
WrittenText::~WrittenText() {
  if (listening_) UI_Theme::ref_Language_UI_Theme.remove(this);
}

void WrittenText::show(const engine::Ref<engine::ui::Text>& label, std::string key, std::string value) {
  if (!label) return;
  label_ = label;
  key_ = std::move(key);
  value_ = std::move(value);
  // Subscribes once; later calls only swap the label, key and value that the same listener reads.
  if (!listening_) UI_Theme::ref_Language_UI_Theme.add(this, [this] { refresh(); });
  listening_ = true;
  refresh();
}

void WrittenText::refresh() {
  if (engine::ui::Text* label = label_.get()) label->text = engine::Localization::text(key_, value_);
}

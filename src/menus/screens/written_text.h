#pragma once
// A text the code writes into a label at run time (a dialog's heading, a
// result with a count in it): remembered by its key and value, and written
// again in the new language whenever the language changes, as the labels
// of the scene are.

#include <string>

#include "platform/core/object.h"
#include "platform/ui/widgets.h"

class WrittenText {
 public:
  WrittenText() = default;
  WrittenText(const WrittenText&) = delete;
  WrittenText& operator=(const WrittenText&) = delete;
  ~WrittenText();

  // `label` shows the text of `key` in the current language, each "{0}"
  // in it replaced by `value`. Nothing without a label.
  void show(const engine::Ref<engine::ui::Text>& label, std::string key, std::string value = {});

 private:
  void refresh();

  engine::Ref<engine::ui::Text> label_;
  std::string key_, value_;
  bool listening_ = false;
};

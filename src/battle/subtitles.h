#pragma once
// The voices' lines as text at the bottom of the battle screen
// ("Subtitles" 1), in the current language: the voice-overs and the kill
// voices. A line's text is "key_sub_" + its clip's file name without the
// extension; it shows for kSeconds of game time or until the next line.

#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

class Subtitles : public engine::Component {
  ENGINE_COMPONENT(Subtitles, engine::Component)

  static constexpr float kSeconds = 2.5f;

  engine::Ref<engine::GameObject> ref_panel;  // shows only while a line does
  engine::Ref<engine::ui::Text> ref_line;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The text key of a voice's clip ("sounds/voice/stay_sharp.wav": "key_sub_stay_sharp").
  static std::string keyOf(std::string_view clipPath);

 private:
  void spoken(std::string_view clipPath);

  bool on_ = false;
  double shownAt_ = -1;  // game time; below 0: nothing shown
};

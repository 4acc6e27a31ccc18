/*
 * Shows the text of each spoken voice clip and hides it after a while. The event handler spoken()
 * fills the line and notes the time; Update() compares that time with the clock and closes the
 * panel. A new line replaces the text and restarts the time.
 */
#include "battle/subtitles.h"

#include <filesystem>

#include "audio/voice_lines.h"
#include "core/keys.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/text/localization.h"

ENGINE_REFLECT(Subtitles) {
  r.field("ref_panel", &Subtitles::ref_panel);
  r.field("ref_line", &Subtitles::ref_line);
}

std::string Subtitles::keyOf(std::string_view clipPath) {
  return "key_sub_" + std::filesystem::path(clipPath).stem().string();
}

void Subtitles::Start() {
  on_ = keys::read(keys::Subtitles) == 1;
  engine::setActive(ref_panel, false);
}

void Subtitles::OnEnable() { VoiceLines::spoken.add(this, &Subtitles::spoken); }
void Subtitles::OnDisable() { VoiceLines::spoken.remove(this, &Subtitles::spoken); }

void Subtitles::spoken(std::string_view clipPath) {
  if (!on_ || !ref_line || clipPath.empty()) return;
  ref_line->text = engine::Localization::text(keyOf(clipPath));
  engine::setActive(ref_panel, true);
  shownAt_ = engine::Time::time();
}

void Subtitles::Update() {
  if (shownAt_ < 0 || engine::Time::time() - shownAt_ < kSeconds) return;
  // Back to "nothing shown", so the panel is switched off once and not in every later frame.
  shownAt_ = -1;
  engine::setActive(ref_panel, false);
}

#include "app/unsaved_progress_banner.h"

#include "platform/render/gui.h"
#include "platform/render/screen.h"
#include "platform/scene/reflect.h"
#include "platform/store/prefs.h"
#include "platform/text/localization.h"

ENGINE_REFLECT(UnsavedProgressBanner) { r.field("graceSeconds", &UnsavedProgressBanner::graceSeconds); }

namespace {

// As fractions of the screen height: below the battle's kill count and the
// menus' top bar, above the main menu's logo, clear of the pause button, the
// health bar and the kit button.
constexpr float kTop = 0.108f;
constexpr float kHeight = 0.036f;
constexpr float kTextSize = 0.028f;
constexpr float kWidthOfScreen = 0.34f;  // of the screen width
constexpr engine::Color kBackground{0.08f, 0.05f, 0.05f, 0.72f};
constexpr engine::Color kTextColour{1.0f, 0.82f, 0.35f, 1.0f};

}  // namespace

void UnsavedProgressBanner::Update() {
  // Real time: a paused battle (time scale 0) still says that it is not saving.
  if (engine::Prefs::current().isSaving()) failingFor_ = 0;
  else failingFor_ += engine::Time::unscaledDeltaTime();
}

void UnsavedProgressBanner::OnGUI() {
  if (!showing()) return;
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  const float stripWidth = width * kWidthOfScreen;
  const float x = (width - stripWidth) / 2, y = height * kTop;
  engine::GUI::drawQuad(x, y, stripWidth, height * kHeight, kBackground);
  engine::GUI::drawText(x, y, stripWidth, height * kHeight, engine::Localization::text(kTextKey),
                        {.font = {}, .size = height * kTextSize, .anchor = engine::GUI::TextAnchor::MiddleCenter,
                         .color = kTextColour});
}

// The provider's achievements and leaderboard screens: a canvas over
// everything, made when asked for and gone when its Close is tapped.

#include <string>

#include "platform/gameservices/gameservices.h"
#include "platform/gameservices/screen_component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"
#include "platform/text/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace engine::gameservices {

// The Close button finds this method by the strings "GameServicesScreen" and "Close", so a rename
// here must be repeated in screen().
ENGINE_REFLECT(GameServicesScreen) { r.op("Close", &GameServicesScreen::Close); }

// The component sits on the screen's root object, so destroying its own object takes down the
// screen and not just the button.
void GameServicesScreen::Close() { world().destroy(gameObject()); }

namespace {

constexpr int kOverTheGame = 1000;  // sorting order: above every game canvas
// Both the height of a label and the step between rows, so neighbouring rows touch without
// overlapping.
constexpr float kRowHeight = 56;

// One point serves as both anchors and the pivot, so the child keeps its given size, and position
// is the offset from that point of the parent to the same point of the child. Needs a current
// world.
GameObject& child(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& o = World::current()->createObject(name);
  o.transform().setParent(&parent.transform(), false);
  auto& rt = o.addComponent<ui::RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return o;
}

ui::Text& label(GameObject& parent, const std::string& name, const std::string& text, float y, int size, Color color,
                ui::TextAlign align = ui::TextAlign::MiddleCenter) {
  // 640 wide in a panel of 700 leaves 30 free on each side.
  auto& t = child(parent, name, {0.5f, 0}, {0, y}, {640, kRowHeight}).addComponent<ui::Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  t.alignment = align;
  return t;
}

// The backdrop that takes every touch, the panel and its title; returns the panel.
GameObject& screen(const std::string& title) {
  GameObject& root = World::current()->createObject("-GameServicesScreen");
  root.addComponent<ui::Canvas>().sortingOrder = kOverTheGame;
  root.addComponent<GameServicesScreen>();
  GameObject& backdrop = child(root, "Backdrop", {0, 0}, {0, 0}, {0, 0});
  // Replaces the zero size given above, so the shade covers the whole canvas.
  backdrop.getComponent<ui::RectTransform>()->stretch();
  auto& shade = backdrop.addComponent<ui::Image>();
  shade.color = {0, 0, 0, 0.7f};
  shade.raycastTarget = true;
  GameObject& panel = child(root, "Panel", {0.5f, 0.5f}, {0, 0}, {700, 560});
  auto& face = panel.addComponent<ui::Image>();
  face.color = {0.10f, 0.11f, 0.12f, 0.96f};
  face.raycastTarget = true;
  label(panel, "Title", title, 20, 40, {1, 1, 1, 1});
  GameObject& close = child(panel, "Close", {0.5f, 1}, {0, -24}, {260, 64});
  close.addComponent<ui::Image>().color = {0.35f, 0.40f, 0.30f, 1};
  // The click is stored as data: the root object, the component's name and the method's name, with
  // no arguments.
  close.addComponent<ui::Button>().onClick.push_back({Ref<GameObject>(&root), "GameServicesScreen", "Close", {}});
  auto& caption = child(close, "Label", {0, 0}, {0, 0}, {0, 0});
  caption.getComponent<ui::RectTransform>()->stretch();
  auto& closeText = caption.addComponent<ui::Text>();
  closeText.text = Localization::text("key_close");
  closeText.fontSize = 30;
  closeText.alignment = ui::TextAlign::MiddleCenter;
  return panel;
}

}  // namespace

void showAchievementsScreen() {
  Provider* provider = Provider::current();
  // Checked before anything is built, because screen() and child() use the current world without
  // testing it.
  if (!provider || !World::current()) return;
  GameObject& panel = screen(Localization::text("key_achievements"));
  // The title starts at 20 and is 56 high, so it ends at 76; the first row follows at 90, the next
  // at 146.
  float y = 90;
  // An achievement's title and description are text keys of the settings.
  for (const AchievementInfo& a : provider->settings().achievements) {
    // Stored progress is at most 100, so this means fully complete. It is read whether or not the
    // player is signed in.
    const bool earned = provider->progressOf(a.id) >= 100;
    label(panel, a.id,
          Localization::text(a.title) + ": " + Localization::text(a.description) + "   " +
              Localization::text(earned ? "key_earned" : "key_locked"),
          y, 24, earned ? Color{1, 0.85f, 0.3f, 1} : Color{0.65f, 0.65f, 0.65f, 1});
    y += kRowHeight;
  }
  // y has moved past the last row, so the notice lands below the list, or in the first row's place
  // when there are no achievements.
  if (!provider->isSignedIn())
    label(panel, "SignedOut", Localization::text("key_notSignedIn"), y, 24, {1, 0.6f, 0.5f, 1});
}

void showLeaderboardScreen(const std::string& leaderboardId) {
  Provider* provider = Provider::current();
  if (!provider || !World::current()) return;
  GameObject& panel = screen(Localization::text("key_bestScores"));
  // Six rows of 56 from 90 end at 426, short of the Close button, which spans 472 to 536 of the
  // panel's 560. A seventh would end at 482 and run into it.
  const std::vector<long long> scores = provider->topScores(leaderboardId, 6);
  float y = 90;
  // Ranks are shown from 1: the best score, at index 0, becomes the object "Score1" with a text
  // starting "1.".
  for (std::size_t i = 0; i < scores.size(); ++i, y += kRowHeight)
    label(panel, "Score" + std::to_string(i + 1), std::to_string(i + 1) + ".   " + std::to_string(scores[i]), y, 28,
          {1, 1, 1, 1});
  // The loop did not run, so y is still 90 and the notice takes the first row's place.
  if (scores.empty()) label(panel, "NoScores", Localization::text("key_noScores"), y, 28, {0.7f, 0.7f, 0.7f, 1});
}

}  // namespace engine::gameservices

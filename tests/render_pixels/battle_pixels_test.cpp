// The battle scene drawn for real at a fixed seed: what the player reads
// on screen (the crosshair's colour, the health bar's fill, the kill text)
// checked on the pixels.

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/battle_controller.h"
#include "battle/tutorial_game.h"
#include "core/game_controller.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/render/screen.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/gui.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "support/game_fixture.h"
#include "support/gl_context.h"

namespace {

using engine::GUI::DrawCommand;
using engine::render::Image;

// Plays the battle to a known moment and checks the HUD twice over: the GUI draw commands tell
// where a piece is and with what text or fill, and the image read back from the renderer tells
// what shows there. Tests open the battle, let a frame lay out the HUD, pick the command they
// need, then draw and sample pixels inside its rectangle. The GL context, its window and its
// renderer are shared, as are the screen size and the time scale.
class BattlePixels : public GameTest {
 protected:
  // The battle of level 1 at seed 5, its opening skipped, run until the
  // first zombie has come out, still far off.
  void openBattle() {
    // The seed is set before the scene loads, so that random choices made while loading repeat as
    // well.
    engine::Random::seed(5);
    Game_Controller::Instance().selected_Level = 1;
    ASSERT_FALSE(world.loadSceneNow("GamePlay"));
    run(0.5);
    auto* tutorial = engine::GameObject::find("Tutorial")->getComponent<Tutorial_Game>();
    ASSERT_TRUE(tutorial);
    tutorial->skipTutorials();
    // The limit of 600 frames turns a zombie that never comes into a failed test instead of an
    // endless loop.
    for (int i = 0; i < 600 && !zombie(); ++i) frame();
    ASSERT_TRUE(zombie()) << "no zombie walked in";
  }

  // The same, until that zombie has walked in near enough to cover the crosshair.
  void startBattle() {
    // A failed assertion inside openBattle only leaves that function; this wrapper makes
    // startBattle stop too.
    ASSERT_NO_FATAL_FAILURE(openBattle());
    run(3.0);
  }

  // Looks through the root objects only and returns the first active one tagged Enemy, or null
  // when there is none yet.
  engine::GameObject* zombie() const {
    for (engine::Scene* scene : world.scenes())
      for (auto& root : scene->roots())
        if (root->activeInHierarchy() && root->compareTag("Enemy")) return root.get();
    return nullptr;
  }

  engine::Camera& camera() const { return *engine::Camera::main(); }

  // Turns the view onto a world point; the next frame's aim checks see it.
  void lookAt(const engine::Vec3& point) {
    engine::Transform& eye = camera().transform();
    eye.setRotation(engine::lookRotation(point - eye.position()));
    frame();
  }

  // Renders the world as it stands without advancing the game, so commands read just before still
  // describe the picture.
  Image draw() {
    auto& gl = test::GlContext::get();
    gl.renderer->render(world);
    return gl.renderer->readFrame();
  }

  // Returns a copy of the first command with this texture, so it stays usable after later frames;
  // empty when nothing draws it.
  static std::optional<DrawCommand> drawnWith(std::string_view texture) {
    for (const DrawCommand& c : engine::GUI::commands())
      if (c.kind == DrawCommand::Kind::Texture && c.texture == texture) return c;
    return std::nullopt;
  }

  static Image::Pixel centreOf(const Image& frame, const DrawCommand& c) {
    return frame.at(static_cast<int>(c.x + c.width / 2), static_cast<int>(c.y + c.height / 2));
  }

  // A point on the crosshair's ring (23 of its sprite's 128 pixels out from the middle).
  static Image::Pixel ringOf(const Image& frame, const DrawCommand& c) {
    // The offset grows with the drawn size: a crosshair drawn 256 pixels wide has its ring 46
    // pixels right of the middle.
    return frame.at(static_cast<int>(c.x + c.width / 2 + c.width * 23 / 128), static_cast<int>(c.y + c.height / 2));
  }
};

// An exact match with no tolerance, so any blending with the scene behind fails it. Alpha is not
// compared.
bool is(const Image::Pixel& p, int r, int g, int b) { return p.r == r && p.g == g && p.b == b; }

// Declares the command as a variable in the calling test and leaves the test when the HUD doesn't
// draw it. It expands to two statements, so it can't be the body of an if without braces.
#define REQUIRE_HUD(command, texture)   \
  const auto command = drawnWith(texture); \
  ASSERT_TRUE(command) << "the HUD draws no " texture

TEST_F(BattlePixels, TheCrosshairIsPureRedOverAZombieAndPureGreenOverScenery) {
  REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(startBattle());
  engine::GameObject* z = zombie();
  // The middle of the collider's box is the aim point, as it lies within the body whatever its
  // height, while the object's position need not.
  const auto body = z->getComponent<engine::BoxCollider>()->bounds();  // a man's or a dog's
  lookAt((body.min + body.max) * 0.5f);
  REQUIRE_HUD(overZombie, "sprites/crosshair.png");
  const Image red = draw();
  EXPECT_TRUE(is(ringOf(red, *overZombie), 255, 0, 0));

  const engine::Vec3 eye = camera().transform().position();
  // Mirrors the zombie to the other side of the eye, drops the height difference and aims 1.5
  // lower. With the eye at (0, 2, 0) and the zombie at (0, 0, 10) the point is (0, 0.5, -10).
  lookAt(eye + (eye - z->transform().position()) * engine::Vec3(1, 0, 1) + engine::Vec3(0, -1.5f, 0));  // the ground behind us
  const auto overGround = drawnWith("sprites/crosshair.png");
  ASSERT_TRUE(overGround);
  EXPECT_TRUE(is(ringOf(draw(), *overGround), 0, 255, 0));
}

TEST_F(BattlePixels, TheCrosshairsOpenMiddleLeavesADistantZombieUnderItInView) {
  REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(openBattle());
  engine::GameObject* z = zombie();
  const auto body = z->getComponent<engine::BoxCollider>()->bounds();
  // This test uses openBattle for that reason: three more seconds of walking would bring the
  // zombie close enough to fill the middle.
  ASSERT_GT(glm::length((body.min + body.max) * 0.5f - camera().transform().position()), 15.0f) << "a zombie far off";
  lookAt((body.min + body.max) * 0.5f);
  REQUIRE_HUD(crosshair, "sprites/crosshair.png");
  const Image with = draw();
  ASSERT_TRUE(is(ringOf(with, *crosshair), 255, 0, 0)) << "the centre ray is on the zombie";
  // The second picture is taken a frame later with the crosshair switched off, to learn the colour
  // behind its middle.
  engine::GameObject::find("Crosshair")->setActive(false);
  frame();
  const Image without = draw();
  // Both pictures are sampled at the place from the first command, since the hidden crosshair has
  // none of its own.
  const auto middle = centreOf(with, *crosshair), bare = centreOf(without, *crosshair);
  EXPECT_TRUE(is(middle, bare.r, bare.g, bare.b)) << "the middle shows (" << int(middle.r) << ", " << int(middle.g)
                                                  << ", " << int(middle.b) << ") over the zombie's (" << int(bare.r)
                                                  << ", " << int(bare.g) << ", " << int(bare.b) << ")";
}

// Through the window's own event path, as the window system reports it.
TEST_F(BattlePixels, AWindowThatLosesFocusInTheFightShowsThePauseDialogWhenThePlayerComesBack) {
  REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(startBattle());
  auto& window = *test::GlContext::get().window;
  auto& input = world.service<engine::input::Input>();
  const auto send = [&](Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
    window.pollEvents(&input);
  };
  window.pollEvents(&input);  // what the window system has said so far
  send(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_TRUE(window.inBackground());
  // The pause is looked for only after the return, when the player can see the dialog.
  send(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_FALSE(window.inBackground());
  // The game reacts and lays out the dialog in this frame; until then the command list is the old
  // one.
  frame();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  const DrawCommand* title = nullptr;
  for (const DrawCommand& c : engine::GUI::commands())
    if (c.kind == DrawCommand::Kind::Text && c.text == "Paused") title = &c;
  ASSERT_TRUE(title) << "the pause dialog is drawn";
  // A copy, because title points into the GUI's command list, which must not be relied on once
  // more drawing is done.
  const DrawCommand shown = *title;
  const Image frame = draw();
  // Counts nearly white pixels inside the text's rectangle, with all three channels above 200.
  int inked = 0;
  for (int y = static_cast<int>(shown.y); y < static_cast<int>(shown.y + shown.height); ++y)
    for (int x = static_cast<int>(shown.x); x < static_cast<int>(shown.x + shown.width); ++x)
      inked += frame.at(x, y).r > 200 && frame.at(x, y).g > 200 && frame.at(x, y).b > 200;
  EXPECT_GT(inked, 60) << "\"Paused\" shows on screen";
}

// Every piece the HUD draws in the opening and in the fight (full-screen
// layers and clear ones aside), and the joysticks at their rest places.
TEST_F(BattlePixels, TheF3OverlayCoversNoHudPieceFromFourByThreeToTwentyOneByNine) {
  REQUIRE_GL();
  auto& renderer = *test::GlContext::get().renderer;
  renderer.setOverlayText("60.0 fps  16.67 ms/frame\nlogic 1.00  physics 0.50  render 5.00 ms");
  // The comparisons are strict, so boxes that only share an edge don't overlap: one from 0 to 100
  // and one starting at 100 are apart.
  const auto overlaps = [](const DrawCommand& a, const DrawCommand& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  const auto checkAt = [&](const char* moment) {
    // The sizes are 4:3, 16:9 and 21:9.
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2520, 1080}}) {
      SCOPED_TRACE(testing::Message() << moment << " at " << w << " x " << h);
      engine::Screen::setSize(w, h);
      // The frame lays the HUD out for the new size, and the render has to come before overlayBox
      // so that the box belongs to this size too.
      frame();
      renderer.render(world);
      const DrawCommand box = renderer.overlayBox();
      std::vector<DrawCommand> pieces;
      // A piece is left out only if it spans at least half the screen both ways. At 1280 x 720 a
      // layer of 640 x 360 is dropped, while a strip of 1280 x 100 still counts.
      for (const DrawCommand& c : engine::GUI::commands())
        if (c.color.a > 0 && !(c.width >= w / 2.0f && c.height >= h / 2.0f)) pieces.push_back(c);
      std::vector<engine::input::Joystick*> sticks;
      engine::input::Joystick::enabledJoysticks(sticks);
      // A visible stick counts as the square around its base circle: centre (200, 600) and radius
      // 80 give a square of 160 starting at (120, 520).
      for (const engine::input::Joystick* stick : sticks)
        if (const auto v = stick->view(); v.visible)
          pieces.push_back({.x = v.baseCentre.x - v.radius, .y = v.baseCentre.y - v.radius, .width = 2 * v.radius,
                            .height = 2 * v.radius});
      // Without enough pieces the loop below would pass with little or nothing to compare.
      ASSERT_GT(pieces.size(), 8u);
      for (const DrawCommand& c : pieces)
        EXPECT_FALSE(overlaps(box, c)) << "covers \"" << c.text << c.texture << "\" at " << c.x << ", " << c.y;
    }
    engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
  };
  // The scene is loaded by hand here because openBattle would skip the opening, which is one of
  // the two moments to check.
  engine::Random::seed(5);
  ASSERT_FALSE(world.loadSceneNow("GamePlay"));
  run(2.0);
  checkAt("the opening");
  engine::GameObject::find("Tutorial")->getComponent<Tutorial_Game>()->skipTutorials();
  run(1.0);
  checkAt("the fight");
  // The renderer outlives this test, so the overlay text is cleared for the ones that follow.
  renderer.setOverlayText("");
}

TEST_F(BattlePixels, TheHealthBarShowsItsFillAndLosesItToAStrike) {
  REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(startBattle());
  // Makes sure the bar is drawn before any strike.
  REQUIRE_HUD(full, "sprites/health_bar.png");
  auto* battle = Game_Controller::Instance().ref_gameController.get();
  ASSERT_TRUE(battle);
  for (int i = 0; i < 4; ++i) battle->updatePlayerHealthBar();
  frame();
  const auto hurt = drawnWith("sprites/health_bar.png");
  ASSERT_TRUE(hurt);
  // The fill must be away from both ends, so that the filled and the empty part are each wide
  // enough to sample.
  ASSERT_LT(hurt->fillAmount, 0.95f);
  ASSERT_GT(hurt->fillAmount, 0.05f);
  const Image frame = draw();
  const int y = static_cast<int>(hurt->y + hurt->height / 2);
  // Samples the middle of the filled part and the middle of the empty part. With a width of 200
  // and a fill of 0.6 they lie 60 and 160 pixels from the bar's left edge.
  const auto left = frame.at(static_cast<int>(hurt->x + hurt->width * hurt->fillAmount * 0.5f), y);
  const auto right = frame.at(static_cast<int>(hurt->x + hurt->width * (1 + hurt->fillAmount) * 0.5f), y);
  EXPECT_GT(left.r, 150) << "the filled part shows the bar's red";
  EXPECT_LT(left.g, 80);
  // The empty part is judged against the filled one, at least 60 darker in red, and not by a fixed
  // colour.
  EXPECT_LT(right.r, left.r - 60) << "past the fill the bar is empty";
}

TEST_F(BattlePixels, TheKillTextIsOnScreen) {
  REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(startBattle());
  const DrawCommand* kills = nullptr;
  // The kill text is recognised by its slash; if several texts have one, the last drawn is taken.
  for (const DrawCommand& c : engine::GUI::commands())
    if (c.kind == DrawCommand::Kind::Text && c.text.find("/") != std::string::npos) kills = &c;
  ASSERT_TRUE(kills) << "the HUD draws no kill text";
  const DrawCommand text = *kills;
  const Image frame = draw();
  int inked = 0;
  for (int y = static_cast<int>(text.y); y < static_cast<int>(text.y + text.height); ++y)
    for (int x = static_cast<int>(text.x); x < static_cast<int>(text.x + text.width); ++x) {
      const auto p = frame.at(x, y);
      // The command's colour runs from 0 to 1, so 0.5 becomes 127 and pixels from 120 to 134
      // count. Blended edges of the letters may fall outside, which is why only a minimum number
      // is asked for.
      inked += std::abs(p.r - int(text.color.r * 255)) < 8 && std::abs(p.g - int(text.color.g * 255)) < 8 &&
               std::abs(p.b - int(text.color.b * 255)) < 8;
    }
  EXPECT_GT(inked, 60) << "\"" << text.text << "\" shows in its colour";
}

}  // namespace

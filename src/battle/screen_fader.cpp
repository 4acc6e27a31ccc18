/*
 * Fades by animating the alpha of one shared material. Update() notices a change of `fadeIn` and
 * starts DoFade(), which puts a fresh control on each camera that draws to the screen and then
 * runs FadeIn() or FadeOut(). `faded` links the two: FadeOut() sets it when the colour is reached,
 * and FadeIn() animates only when it is set.
 */
#include "battle/screen_fader.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/gui/gui.h"
#include "platform/device/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

ENGINE_REFLECT(ScreenFadeControl) { r.op("OnCustomPostRender", &ScreenFadeControl::OnCustomPostRender); }

void ScreenFadeControl::OnCustomPostRender() {
  if (!fadeMaterial) return;
  engine::GUI::drawQuad(0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()),
                        fadeMaterial->color);
}

ENGINE_REFLECT(ScreenFader) {
  r.field("fadeIn", &ScreenFader::fadeIn);
  r.field("fadeTime", &ScreenFader::fadeTime);
  r.field("fadeColor", &ScreenFader::fadeColor);
  r.op("SetFadersEnabled", &ScreenFader::SetFadersEnabled);
  r.op("canTook", &ScreenFader::canTook);
  r.op("doFadeBrix", &ScreenFader::doFadeBrix);
}

void ScreenFader::Update() {
  // With the default values the first Update() finds a difference and starts a fade in; as `faded`
  // is still false, that one only switches the controls off.
  if (fadeIn == lastFadeIn) return;
  lastFadeIn = fadeIn;
  startRoutine("DoFade", DoFade());
}

void ScreenFader::setAlpha(float alpha) {
  if (fadeMaterial) fadeMaterial->color = engine::Color{fadeColor.r, fadeColor.g, fadeColor.b, alpha};
}

engine::Routine ScreenFader::DoFade() {
  // The last fade's controls go first, or they would pile up on the cameras. A reference may be
  // empty by now, hence the check.
  for (auto& control : fadeControls)
    if (control) world().destroy(*control);
  fadeControls.clear();
  for (engine::Camera* camera : engine::Camera::allCameras()) {
    if (!camera->targetTexture.empty()) continue;  // draws into a texture, not the screen
    auto& control = camera->gameObject().addComponent<ScreenFadeControl>();
    control.fadeMaterial = fadeMaterial;
    fadeControls.emplace_back(&control);
  }
  if (fadeIn) co_await FadeIn();
  else co_await FadeOut();
}

engine::Routine ScreenFader::FadeOut() {
  if (faded) co_return;
  float elapsed = 0;
  setAlpha(0);
  while (elapsed < fadeTime) {
    co_await engine::EndOfFrame{};
    elapsed += engine::Time::deltaTime();
    // With fadeTime 2, alpha is 0.25 after 0.5 s. The clamp keeps a long last frame from passing
    // 1.
    setAlpha(std::clamp(elapsed / fadeTime, 0.0f, 1.0f));
  }
  faded = true;
}

engine::Routine ScreenFader::FadeIn() {
  // Nothing covers the screen, so the alpha is left alone.
  if (!faded) {
    SetFadersEnabled(false);
    co_return;
  }
  float elapsed = 0;
  setAlpha(fadeColor.a);
  while (elapsed < fadeTime) {
    co_await engine::EndOfFrame{};
    elapsed += engine::Time::deltaTime();
    setAlpha(1 - std::clamp(elapsed / fadeTime, 0.0f, 1.0f));
  }
  faded = false;
  SetFadersEnabled(false);
}

void ScreenFader::SetFadersEnabled(bool value) {
  for (auto& control : fadeControls)
    if (control) control->setEnabled(value);
}

void ScreenFader::canTook() {
  fadeIn = true;
  startRoutine("DoFade", DoFade());
}

void ScreenFader::doFadeBrix() { startRoutine("DoFade", DoFade()); }

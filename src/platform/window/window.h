#pragma once
// The game's window and its OpenGL context. SDL lives behind this header:
// the frame loop asks it for events, its state and a buffer swap.
//
// The context is OpenGL 3.3 core (or, where only GLES is offered, as with
// some offscreen drivers, GLES 3). Works under Xvfb and with
// SDL_VIDEODRIVER=offscreen.

#include <memory>
#include <string>

#include "platform/input/sdl_input.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  int width = 1280;  // pixels; landscape by default
  int height = 720;
  bool fullscreen = false;  // desktop-sized, borderless
  bool vsync = true;
  std::string title = "Grimfield";
  // A recording (the screenshot runs): losing focus or being minimised
  // changes nothing, so the frames it records are the ones a seed gives.
  bool recording = false;
};

class Window {
 public:
  // The window, or null with an error line when no window or no GL
  // context can be made (no display, no GL driver).
  static std::unique_ptr<Window> open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles every pending event: input goes to `input` (may be null),
  // resizes go to engine::Screen, focus and minimise change inBackground(),
  // and going into the background raises Device::onSentToBackground().
  void pollEvents(input::Input* input);
  // Waits up to `milliseconds` for an event (used while in the background,
  // so a hidden game does not spin), then handles what came.
  void waitEvents(input::Input* input, int milliseconds);

  bool closeRequested() const { return closeRequested_; }
  // Minimised or without focus: the game holds still and is silent.
  bool inBackground() const { return minimised_ || !focused_; }
  bool isGles() const { return gles_; }
  // The driver took the swap interval. Some (offscreen, Xvfb) accept it
  // without a display to wait for, so the loop still paces itself.
  bool vsync() const { return vsync_; }

  void swapBuffers();

 private:
  Window() = default;
  void handle(const SDL_Event& event, input::Input* input);
  void handleWindowEvent(const SDL_Event& event, input::Input* input);
  void updateScreenSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool closeRequested_ = false;
  bool minimised_ = false;
  bool focused_ = true;  // until told otherwise: Xvfb with no window manager never gives focus
  bool gles_ = false;
  bool vsync_ = false;
  bool recording_ = false;
  input::SdlInputFeed feed_;
};

}  // namespace engine

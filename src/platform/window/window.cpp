#include "platform/window/window.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#define GRIMFIELD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRIMFIELD_ASAN 1
#endif
#endif
#ifdef GRIMFIELD_ASAN
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/device/screen.h"

namespace engine {
namespace {

struct ContextKind {
  int profile, major, minor;
  bool gles;
};

// Desktop GL first; some offscreen drivers only offer GLES.
constexpr ContextKind kContextKinds[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true},
};

void requestContext(const ContextKind& kind) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

Uint32 windowFlags(const WindowOptions& options) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return flags;
}

// SDL falls back to a driver that shows nothing when it finds no display.
// Asked for by name (SDL_VIDEODRIVER) that is wanted, for tests and
// screenshots; picked by SDL on its own it would run a game nobody sees.
bool showsNothing(const char* driver) {
  return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

bool refuseUnseenWindow() {
  if (!showsNothing(SDL_GetCurrentVideoDriver()) || SDL_getenv("SDL_VIDEODRIVER")) return false;
  log::error("no window: there is no display (neither X11 nor Wayland answered); run with --headless, under ",
             "xvfb-run, or with SDL_VIDEODRIVER=offscreen");
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  return true;
}

bool initVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse is its own touch
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    log::error("no window: SDL could not start its video (", SDL_GetError(), "); run with --headless, under ",
               "xvfb-run, or with SDL_VIDEODRIVER=offscreen");
    return false;
  }
  return !refuseUnseenWindow();
}

#ifdef GRIMFIELD_ASAN
// The GL libraries SDL and Mesa load keep some blocks to the end and are
// unloaded when the video closes; the leak check then finds blocks of an
// unknown module, which no suppression can name. Kept loaded (every library
// loaded by now: those among them), their blocks stay reachable from their
// own globals. Sanitizer builds only.
void keepGlDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
void keepGlDriversLoaded() {}
#endif

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
  if (!initVideo()) return nullptr;
  std::unique_ptr<Window> w(new Window());
  for (const ContextKind& kind : kContextKinds) {
    requestContext(kind);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, windowFlags(options));
    if (!w->window_) continue;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->gles_ = kind.gles;
      break;
    }
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->context_) {
    log::error("no window: no OpenGL 3.3 or GLES 3 context could be made (", SDL_GetError(), ")");
    return nullptr;
  }
  w->recording_ = options.recording;
  keepGlDriversLoaded();
  w->vsync_ = SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0 && options.vsync;
  if (options.vsync && !w->vsync_) log::info("vsync is not available here (", SDL_GetError(), "): frames are paced by the loop");
  w->updateScreenSize();
  log::info("window ", Screen::width(), " x ", Screen::height(), w->gles_ ? " with GLES 3" : " with OpenGL 3.3 core",
            " on the ", SDL_GetCurrentVideoDriver(), " video driver");
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

void Window::pollEvents(input::Input* input) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event, input);
  if (input) feed_.followTextInput(*input);
}

void Window::waitEvents(input::Input* input, int milliseconds) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, milliseconds)) handle(event, input);
  pollEvents(input);
}

void Window::handle(const SDL_Event& event, input::Input* input) {
  if (event.type == SDL_QUIT) {
    closeRequested_ = true;
    return;
  }
  if (event.type == SDL_WINDOWEVENT) return handleWindowEvent(event, input);
  if (!input) return;
  int windowWidth = 1, windowHeight = 1;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  feed_.feed(event, *input, static_cast<float>(Screen::width()) / static_cast<float>(windowWidth > 0 ? windowWidth : 1));
}

void Window::handleWindowEvent(const SDL_Event& event, input::Input* input) {
  const bool wasInBackground = inBackground();
  if (recording_ && event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      updateScreenSize();
      return;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      return;
    default:
      return;
  }
  // Fingers and keys held when the window went away never report their release.
  if (input) input->releaseAll();
  feed_.forgetTouches();
  if (!wasInBackground) Device::onSentToBackground().raise();
}

void Window::updateScreenSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w > 0 && h > 0) Screen::setSize(w, h);
}

void Window::swapBuffers() { SDL_GL_SwapWindow(window_); }

}  // namespace engine

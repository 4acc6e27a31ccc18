#include "platform/device/screen.h"

#include "platform/log/log.h"

namespace engine::Screen {
namespace {

// One screen per process: the window, or the headless frame.
int g_width = kDefaultWidth;
int g_height = kDefaultHeight;

}  // namespace

int width() { return g_width; }
int height() { return g_height; }
float aspect() { return static_cast<float>(g_width) / static_cast<float>(g_height); }

void setSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    log::warning("screen size ", width, " x ", height, " refused: both sides must be at least 1 pixel");
    return;
  }
  g_width = width;
  g_height = height;
}

}  // namespace engine::Screen

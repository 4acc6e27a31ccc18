#pragma once
// The size of the screen (the window, or the headless frame), in pixels.

namespace engine::Screen {
int width();
int height();
float aspect();  // width / height
void setSize(int width, int height);  // the window layer (headless: 1280 x 720)
}  // namespace engine::Screen

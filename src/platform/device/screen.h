#pragma once
// The size of the screen (the window, or the headless frame), in pixels.
// One per process; tests that change it put it back.

namespace engine::Screen {
inline constexpr int kDefaultWidth = 1280;  // the headless frame
inline constexpr int kDefaultHeight = 720;

int width();
int height();
float aspect();  // width / height
// The window layer calls this; sizes below 1 pixel are refused with a warning.
void setSize(int width, int height);
}  // namespace engine::Screen

#pragma once
// The menus' click routine, first half: the button click of the hub's sound
// controller (silent when it is gone or sound is off), then 0.1 s of game
// time, so a press made while the game is paused acts only once time runs.
//
//   engine::Routine MyScreen::butttonClick(std::string name) {
//     co_await clickThenWait();
//     ... act on name ...
//   }

#include "platform/routine/routine.h"

inline constexpr double kClickWaitSeconds = 0.1;  // game time

engine::Routine clickThenWait();

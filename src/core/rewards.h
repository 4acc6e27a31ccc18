#pragma once
// What a won level of the screen-stack menus pays: the level screen shows
// it before the battle and the win dialog pays it after.

inline constexpr int levelGoldReward(int level) { return level * 6 + 39; }  // level from 1

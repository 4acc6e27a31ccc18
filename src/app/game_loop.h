#pragma once

#include "app/command_line.h"

namespace app {
// Runs the game with these options; returns the process exit status.
int runGame(const Options& options);
}  // namespace app

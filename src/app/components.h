#pragma once

namespace app {
// Makes every component class of the game known to the scene loader.
void registerComponents();
}  // namespace app

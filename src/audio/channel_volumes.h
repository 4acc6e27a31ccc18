#pragma once
// The player's music, effects and voice volumes, from the store into the
// audio service's channels.

void applyChannelVolumes();

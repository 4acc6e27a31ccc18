/*
 * Reads the stored options once and sets three channel volumes from them; a later change needs
 * another call.
 */
#include "audio/channel_volumes.h"

#include "core/player_options.h"
#include "platform/audio/audio.h"

void applyChannelVolumes() {
  const PlayerOptions o = playerOptions();
  engine::Audio::setChannelVolume(engine::AudioChannel::Music, o.musicVolume);
  engine::Audio::setChannelVolume(engine::AudioChannel::Effects, o.effectsVolume);
  engine::Audio::setChannelVolume(engine::AudioChannel::Voice, o.voiceVolume);
}

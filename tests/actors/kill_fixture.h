#pragma once
// What a kill needs around it: the constants, a sound controller whose
// source records the death and dog voices, and a battle controller far
// from its kill target.

#include "audio/sound_controller.h"
#include "battle/battle_controller.h"
#include "core/constants.h"
#include "platform/audio/audio.h"
#include "support/game_fixture.h"

class KillTest : public GameTest {
 protected:
  KillTest() {
    make("Constants").addComponent<Constants>();
    engine::GameObject& soundObject = make("SoundManager");
    voices = &soundObject.addComponent<engine::AudioSource>();
    auto& sound = soundObject.addComponent<Sound_Controller>();
    sound.DeathVoiceOvers = {engine::AudioClip{"sounds/death.wav"}};
    sound.ref_Dog_Voice = engine::AudioClip{"sounds/dog.wav"};
    battle = &make("GameController").addComponent<GameController>();
  }

  // After the first frame: a target no test reaches.
  void farTarget() {
    GameController::enemiesShouldDie = battle->target_count = 100;
    GameController::addScore = false;
  }

  GameController* battle;
  engine::AudioSource* voices;  // the sound controller's source
};

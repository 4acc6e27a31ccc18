#pragma once
// What a kill needs around it: the constants, a sound controller whose
// source records the death and dog voices, and a battle controller far
// from its kill target.

#include "actors/gunman.h"
#include "audio/sound_controller.h"
#include "battle/battle_controller.h"
#include "core/constants.h"
#include "platform/audio/audio.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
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

  // A gunman standing `z` ahead on the line of fire, its box on its root.
  Newwwww& gunmanAhead(float z = 10) {
    engine::GameObject& root = make("Gunman");
    root.setTag("Enemy");
    root.transform().setPosition({0, 0, z});
    auto& box = root.addComponent<engine::BoxCollider>();
    box.size = {0.6f, 1.9f, 0.6f};
    box.center = {0, 0.95f, 0};
    root.addComponent<engine::NavMeshAgent>();
    auto& gunman = root.addComponent<Newwwww>();
    frame();
    return gunman;
  }

  GameController* battle;
  engine::AudioSource* voices;  // the sound controller's source
};

#pragma once
// GameController: the battle controller. Draws the kill target from the
// level, spawns waves at the spawn points once the tutorial starts the
// battle, counts kills and score, takes zombie hits off the health bar, and
// tells the HUD when the battle is won or lost.

#include <vector>

#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/scene/world_local.h"
#include "platform/ui/widgets.h"

class EnemyMeta {
  ENGINE_RECORD(EnemyMeta)
  engine::Ref<engine::GameObject> ref_startingPOS;  // spawn position and rotation
};

class GameController : public engine::Component {
  ENGINE_COMPONENT(GameController, engine::Component)

  int enemyDeathCounter = 0;
  int waveIndexCounter = 0;
  // Kills needed to win; kept from one battle to the next within a run.
  static inline engine::WorldLocal<int> enemiesShouldDie{0};
  engine::Ref<engine::GameObject> pauseButton;
  engine::Ref<engine::GameObject> pausePanel;
  engine::Ref<engine::ui::Text> scoreLabel;
  float playerHealthBarWidth = 100;  // zombie hits hurt only while above 2
  engine::Ref<engine::ClipPlayer> ref_PlayerAnim;
  std::vector<engine::Ref<engine::GameObject>> ref_objs;
  int enemiesGenerated = 0;
  int generatedInThisWave = 0;
  static inline engine::WorldLocal<bool> isFromGamePlay{false};
  int getRandomeNumber = 0;
  static inline engine::WorldLocal<bool> addScore{false};  // the next reported kill earns score
  int score = 0;
  engine::TemplateRef scorePrefab;
  engine::Ref<engine::ui::Text> ref_gameText;
  engine::Ref<engine::GameObject> player;
  std::vector<engine::Ref<engine::GameObject>> playerPosition;  // entry k for level k
  std::vector<engine::Ref<engine::GameObject>> weapons;
  static inline engine::WorldLocal<int> heathMultiplier{20};
  engine::Ref<engine::GameObject> h1, h2, h3;
  engine::Ref<engine::GameObject> ref_playerController;
  engine::Ref<engine::ui::Image> ref_HealthSlider;  // fill 1 is full health
  engine::Ref<engine::GameObject> ref_damgeEffects;
  engine::Ref<engine::GameObject> ref_Joystic;
  engine::AudioClip zombie_Death_Sound, Dog_Death_Sound;
  engine::Ref<engine::GameObject> hostage_dest;
  std::vector<engine::TemplateRef> enemiesList;
  std::vector<EnemyMeta> ref_totalEnemiesMetas;
  int enemy_metaIndex = 0;
  int created_Obj = 0;
  int target_count = 0;
  bool is_GameEventComplete = false;  // the player is dead
  int ValueType = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void TotalEnemiesToGenerate();
  void set_basic_Stuff();
  void UpdateGameStatus();
  void updatePlayerHealthBar();
  // Takes `damage` (0..1 of a full bar) off the health bar, with the damage
  // effect; the battle is lost once the bar is at 0.1 or below.
  void hurtPlayer(float damage);
  // The same from a striker at `from` (world position): playerStruck tells
  // the HUD where it stood. Nothing once the player has died.
  void hurtPlayerFrom(const engine::Vec3& from, float damage);
  // A zombie's strike from `from`: the damage updatePlayerHealthBar takes.
  void strikePlayer(const engine::Vec3& from);
  static inline engine::Event<const engine::Vec3&> playerStruck;
  void refil_Health();
  void disableJoystick();
  void enableJoysStick();
  void generateWeapons(int instantiateAtThisLocation);
  engine::Routine spawnEnemiesMeta(int totalenemies);
  EnemyMeta ref_getEnemyMeta() const;

  void pauseMethod();
  void resumeMethod();
  void resumeMethodBRIX();
  void restartMethod();
  void mainMenuMethod();
  engine::Routine waitforPlayertoDie();

  // Stores `score` as the score of the battle that ended last: at a loss
  // here, at a win by the win dialog with the rest of the win.
  void storeScore() const;

  void Zombie_Dog_Killed() {}
  void play_randomVoice_Overs() {}
  void showDialog() {}
  void updateEnemiesCount() {}
  void destroyPositionsAfterAllocation() {}

 private:
  float zombieStrikeDamage() const;  // 0..1 of a full bar, by the level
  void showKillText();
  void addScoreMethod();
  void spawnOneEnemy();
  void showHealthBonus();
};

#pragma once
// The people of a battle to be saved. LookAtPlayer sits on a wounded
// person's trigger volume: the player standing inside is offered the
// helping hand, and once the healing bar is at 0.9 or more with the player
// still inside, the person gets up, runs to `ref_fakeDest` and is removed
// `destroyTime` seconds later. HostageAI runs to `ref_dest` from its first
// frame and is removed `destroyTime` seconds after it.

#include "platform/anim/anim.h"
#include "platform/core/object.h"
#include "platform/nav/nav.h"
#include "platform/scene/component.h"

// The healing bar's fill (0..1) at which a wounded person is healed.
inline constexpr float kHealedAt = 0.9f;

class LookAtPlayer : public engine::Component {
  ENGINE_COMPONENT(LookAtPlayer, engine::Component)
  engine::Ref<engine::Animator> ref_anim;  // gets the trigger "canRun"
  engine::Ref<engine::NavMeshAgent> ref_agent;
  bool canRun = false;  // healed; never false again
  engine::Ref<engine::GameObject> ref_fakeDest;
  float destroyTime = 0;  // seconds from healing to removal

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void heal();
};

class HostageAI : public engine::Component {
  ENGINE_COMPONENT(HostageAI, engine::Component)
  float distanceTrigger = 0;
  float destroyTime = 0;  // seconds from first active to removal
  bool canAlert = false;  // running
  engine::Ref<engine::GameObject> ref_dest;

  void Start() override;
  void Update() override;
  void setDestination();
  void destroyHostage();
};

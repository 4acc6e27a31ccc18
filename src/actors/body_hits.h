#pragma once
// The bullet kit's hit receivers by body part: a body hit takes the
// bullet's damage from the part's own health, a head hit three times as
// much from the enemy root's health.

#include "platform/weapons/bullet_kit.h"

class Hit_Body : public engine::BulletHitReceiver {
  ENGINE_COMPONENT(Hit_Body, engine::BulletHitReceiver)
  // Damage, dead-body variant 0 or 1 at random, hit sound, base hit.
  void OnHit(const engine::RaycastHit& hit, engine::GunBullet& bullet) override;
};

class Hit_Head : public engine::BulletHitReceiver {
  ENGINE_COMPONENT(Hit_Head, engine::BulletHitReceiver)
  // 3 x damage on RootObject's health, dead-body variant 2, hit sound, base hit.
  void OnHit(const engine::RaycastHit& hit, engine::GunBullet& bullet) override;
};

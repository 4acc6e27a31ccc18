#pragma once
// Settings accessors over the stored keys, and two flags of the store
// screens. One instance for the whole run.

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/scene/world_local.h"

class Constants : public engine::Component {
  ENGINE_COMPONENT(Constants, engine::Component)

  static inline engine::WorldLocal<bool> isDialougeScreen{false};  // the store's purchase dialog is open
  static inline engine::WorldLocal<bool> isValidPurchase{false};  // the last store purchase succeeded
  static inline engine::Ref<Constants> _instance;

  void Awake() override;

  void _Set_Sensitivity_Bar(float value);
  float _Get_Sensitivity_Bar() const;
  // Stored as 0 (on) or 1 (off): values above 1 are kept as 1.
  void _Set_Sound_Status(int soundValue);
  bool _Get_Sound_Status() const;  // true while sound is on
  void _Set_Music_Status(int musicValue);
  bool _Get_Music_Status() const;  // true while music is on
};
